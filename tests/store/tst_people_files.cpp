// Files of saved people: what an export holds, how an import merges it, which files it refuses,
// and a whole document put back as it was.

#include "store/num_store.h"
#include "store/preferences.h"

#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <nlohmann/json.hpp>

using namespace numerology;
using namespace Qt::StringLiterals;

namespace {

// A store over its own preferences file in a temporary folder. The members are destroyed in
// reverse order of declaration, so the store goes before the preferences it points to, and the
// folder goes last, after a write still pending has been flushed.
struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<NumStore> store;

    /// seed: a stored document the store starts from.
    explicit Fixture(const QByteArray& seed = {})
    {
        prefs = std::make_unique<Preferences>(dir.filePath(u"p.json"_s));
        // The seed has to be in the preferences before init() runs, because the store starts from
        // what it finds there. With an empty seed the key stays absent, which is how a test gets a
        // store with nobody saved.
        if (!seed.isEmpty())
            prefs->setText(QLatin1String(NumStore::stateKey), QString::fromUtf8(seed));
        store = std::make_unique<NumStore>(prefs.get());
        store->init();
    }
    // Reads the value held in memory by the preferences, not the file on disk. An absent key gives
    // an empty string.
    QString stored() const
    {
        return prefs->text(QLatin1String(NumStore::stateKey)).value_or(QString());
    }
};

// savePerson() takes no arguments and saves the current person, so the name, date and mobile must
// be set first. The saved person stays the current one afterwards.
void save(NumStore& store, const QString& name, const QDate& dob, const QString& mobile = {})
{
    store.setActive(name, dob);
    store.setId(u"mobile"_s, mobile);
    store.savePerson();
}

/// A stored document with that many saved people, as the store writes it.
QByteArray documentWith(int people)
{
    QByteArray doc = R"({"name":"Vira Budar","dob":"1990-08-15T00:00:00.000","people":[)";
    for (int i = 0; i < people; ++i) {
        if (i > 0)
            doc += ',';
        // Persons 0, 3, 6 and so on get a mobile such as "98450 3"; the others have an empty one,
        // so both cases occur.
        const QByteArray mobile = i % 3 ? QByteArray() : "98450 " + QByteArray::number(i);
        // The three escaped bytes are one UTF-8 character outside ASCII. Birth dates are a week
        // apart: person 0 has 1950-01-01 and person 1 has 1950-01-08, texts that the rows of
        // refused files search for. With 10000 people they run on into 2141. The day in saved_at
        // stays between 1 and 9, so it fits behind the fixed 0.
        doc += R"({"name":"Client )" + QByteArray::number(i) + " \xe0\xa5\x90" + R"(","dob":")" +
               QDate(1950, 1, 1).addDays(i * 7).toString(u"yyyy-MM-dd"_s).toUtf8() +
               R"(T00:00:00.000","ids":{"mobile":")" + mobile +
               R"(","bank":"","vehicle":"","house":"","email":"","business":""},)"
               R"("saved_at":"2025-12-0)" +
               QByteArray::number(1 + i % 9) + R"(T10:11:12.345"})";
    }
    doc += R"(],"nameB":"","dobB":null,"mobileInput":"","businessInput":"","forecastYear":2026,)"
           R"("ids":{"mobile":"","bank":"","vehicle":"","house":"","email":"","business":""}})";
    return doc;
}

/// Fills the current person, the second person and every input of a store.
void fill(NumStore& store)
{
    // setId() works on the current person, so setActive() comes first. The year 2031 below is also
    // searched for as text in a row of refused files; change both together.
    store.setActive(u"Meera Iyer"_s, QDate(1987, 3, 21));
    store.setId(u"house"_s, u"12B"_s);
    store.setCompat(u"Arjun"_s, QDate(1992, 11, 4));
    store.setMobile(u"98450 12345"_s);
    store.setBusiness(u"Sunrise Traders"_s);
    store.setForecastYear(2031);
}

QStringList names(const NumStore& store)
{
    QStringList out;
    for (const NumProfile& p : store.people())
        out.append(p.name);
    return out;
}

} // namespace

class TestPeopleFiles : public QObject
{
    Q_OBJECT

private slots:
    void exportIsTheDocumentWithItsMark()
    {
        Fixture f(documentWith(2));
        fill(*f.store);
        const QByteArray file = f.store->exportJson();
        QVERIFY(
            file.startsWith(R"({"format":"numerology-people","version":1,"name":"Meera Iyer",)"));
        // toJson() without its opening brace must equal the export from its first "name" onwards,
        // byte for byte. The mark in front contains no such key, so indexOf() finds the one of the
        // document.
        QCOMPARE(file.mid(file.indexOf("\"name\"")), f.store->toJson().mid(1));
    }

    // Ten thousand people out and back in: into an empty store it is the same store again, and
    // into the store they came from it changes nothing.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("sameStore");
        QTest::newRow("into a new store") << false;
        QTest::newRow("into the same store") << true;
    }
    void roundTrip()
    {
        QFETCH(bool, sameStore);
        Fixture from(documentWith(10000));
        fill(*from.store);
        const QByteArray document = from.store->toJson();
        const QByteArray file = from.store->exportJson();

        Fixture fresh;
        // A store without saved people also takes over the current person and the inputs, which is
        // why the whole document can be compared below. In the other case the names all match
        // their own entries.
        NumStore& into = sameStore ? *from.store : *fresh.store;
        QSignalSpy changed(&into, &NumStore::changed);
        const NumStore::ImportResult result = into.importJson(file);
        QCOMPARE(result.status, NumStore::ImportStatus::Imported);
        QCOMPARE(result.imported, 10000);
        QCOMPARE(result.replaced, sameStore ? 10000 : 0);
        QCOMPARE(into.toJson(), document);
        // One signal covers the whole import, not one per person, and it comes even when the
        // document ends up as it was.
        QCOMPARE(changed.count(), 1);
        QCOMPARE((sameStore ? from : fresh).stored(), QString::fromUtf8(document));
    }

    void mergeFollowsTheRuleOfSaving()
    {
        Fixture theirs;
        save(*theirs.store, u"  ASHA rani "_s, QDate(1990, 1, 2), u"111"_s);
        save(*theirs.store, u"Zoe"_s, QDate(1991, 5, 6));
        // This person and the mobile are set but not saved. They are in the export as current
        // values and must neither count as imported nor reach the other store.
        theirs.store->setActive(u"Not Saved"_s, QDate(2000, 1, 1));
        theirs.store->setMobile(u"777"_s);

        Fixture mine;
        save(*mine.store, u"Asha Rani"_s, QDate(1987, 9, 5), u"999"_s);
        save(*mine.store, u"Meera"_s, QDate(1980, 2, 3));
        mine.store->setActive(u"Working On"_s, QDate(1970, 7, 7));
        mine.store->setMobile(u"555"_s);
        // Taken after the last local change, so a later difference could only come from the
        // import.
        const int revision = mine.store->revision();

        const NumStore::ImportResult result = mine.store->importJson(theirs.store->exportJson());
        QCOMPARE(result.status, NumStore::ImportStatus::Imported);
        QCOMPARE(result.imported, 2);
        // ASHA rani replaces Asha Rani and Zoe is new, so two are imported and one of them is
        // replaced. The outer spaces in the saved name are gone by then.
        QCOMPARE(result.replaced, 1);
        // Same name ignoring case takes the entry's place; others are appended.
        QCOMPARE(names(*mine.store), (QStringList{u"ASHA rani"_s, u"Meera"_s, u"Zoe"_s}));
        // The entry from the file wins as a whole: its date and mobile replace 1987-09-05 and 999.
        QCOMPARE(mine.store->people().at(0).dob, QDate(1990, 1, 2));
        QCOMPARE(mine.store->people().at(0).id(u"mobile"_s), u"111"_s);
        // A store that has saved people keeps its own current person and inputs.
        QCOMPARE(mine.store->name(), u"Working On"_s);
        QCOMPARE(mine.store->mobileInput(), u"555"_s);
        QCOMPARE(mine.store->revision(), revision);
        QVERIFY(mine.stored().contains(u"Zoe"_s));
    }

    void refusedFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<NumStore::ImportStatus>("status");
        Fixture source(documentWith(3));
        fill(*source.store);
        // Most rows below alter a copy of this one valid export, so each differs from it in a
        // single point. The copy matters because replace() edits in place.
        const QByteArray good = source.store->exportJson();
        using S = NumStore::ImportStatus;
        QTest::newRow("cut short") << good.left(good.size() / 2) << S::Damaged;
        // The first 40 bytes end right after "version": and before its number. The mark is
        // complete, so the file counts as damaged and not as foreign.
        QTest::newRow("cut after the mark") << good.left(40) << S::Damaged;
        QTest::newRow("empty") << QByteArray() << S::Foreign;
        QTest::newRow("another app's JSON")
            << QByteArray(R"({"apps":[{"id":"vastu"}]})") << S::Foreign;
        QTest::newRow("a stored document without the mark") << source.store->toJson() << S::Foreign;
        // The length is given because the bytes contain zeros, at which a plain C string would
        // end.
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << S::Foreign;
        // The mark counts only in an object at the top level, not inside a list.
        QTest::newRow("a JSON list")
            << QByteArray(R"([{"format":"numerology-people"}])") << S::Foreign;
        QTest::newRow("another mark")
            << QByteArray(good).replace("numerology-people", "numerology-other") << S::Foreign;
        QTest::newRow("newer version")
            << QByteArray(good).replace("\"version\":1", "\"version\":2") << S::Newer;
        QTest::newRow("version as text")
            << QByteArray(good).replace("\"version\":1", "\"version\":\"1\"") << S::Damaged;
        QTest::newRow("version 0")
            << QByteArray(good).replace("\"version\":1", "\"version\":0") << S::Damaged;
        QTest::newRow("no people") << QByteArray(R"({"format":"numerology-people","version":1,)"
                                                 R"("name":"A","dob":"1990-01-01"})")
                                   << S::Damaged;
        // The comma is removed along with the key, so the JSON stays valid and only the date is
        // absent.
        QTest::newRow("a person without a date")
            << QByteArray(good).replace("\"dob\":\"1950-01-01T00:00:00.000\",", "") << S::Damaged;
        // This is the date of person 1. One faulty person is enough to refuse the whole file,
        // including the good ones.
        QTest::newRow("a date that is no date")
            << QByteArray(good).replace("1950-01-08T00:00:00.000", "yesterday") << S::Damaged;
        QTest::newRow("forecast year as text")
            << QByteArray(good).replace("\"forecastYear\":2031", "\"forecastYear\":\"2031\"")
            << S::Damaged;
    }
    void refusedFilesChangeNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(NumStore::ImportStatus, status);
        // Both kinds of store are tried, since an import into an empty one takes over more than a
        // merge does.
        for (bool empty : {false, true}) {
            Fixture f(empty ? QByteArray() : documentWith(2));
            if (!empty)
                fill(*f.store);
            const QByteArray before = f.store->toJson();
            const QString stored = f.stored();
            QSignalSpy changed(f.store.get(), &NumStore::changed);
            const NumStore::ImportResult result = f.store->importJson(file);
            QCOMPARE(result.status, status);
            QCOMPARE(result.imported, 0);
            QCOMPARE(f.store->toJson(), before);
            QCOMPARE(f.stored(), stored);
            QCOMPARE(changed.count(), 0);
        }
    }

    // What Reset cleared comes back exactly, written at once, and its people are not dropped
    // again by the merge with what another copy of the app wrote.
    void restoreBringsBackTheWholeDocument()
    {
        Fixture f(documentWith(5));
        fill(*f.store);
        const QByteArray before = f.store->toJson();
        f.store->resetAll();
        // Without this check the test would also pass if the reset had changed nothing.
        QVERIFY(f.store->toJson() != before);
        // The spies start after the reset, so they count only the signals of the restore.
        QSignalSpy people(f.store.get(), &NumStore::peopleChanged);
        QSignalSpy revision(f.store.get(), &NumStore::revisionChanged);
        QVERIFY(f.store->restoreJson(before));
        QCOMPARE(f.store->toJson(), before);
        QCOMPARE(people.count(), 1);
        QCOMPARE(revision.count(), 1);
        QVERIFY(!f.prefs->hasPendingWrite());
        QCOMPARE(f.stored(), QString::fromUtf8(before));

        // Another copy wrote the same people after the restore: they stay, in their order.
        const nlohmann::json file = {{NumStore::stateKey, before.toStdString()}};
        // The document is a text value under its key, so it is escaped once more inside the file.
        // QSaveFile puts the new file in place in one step on commit().
        QSaveFile out(f.prefs->filePath());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(file.dump()));
        QVERIFY(out.commit());
        // A change of its own gives sync() something to write, so it has to deal with the replaced
        // file.
        f.store->setMobile(u"1"_s);
        QVERIFY(f.prefs->sync());
        QCOMPARE(names(*f.store), names(*Fixture(before).store));
    }

    void restoreRefusesWhatItCannotReadWhole_data()
    {
        // These documents carry no mark: restoreJson() takes the plain form that toJson() gives.
        QTest::addColumn<QByteArray>("document");
        QTest::newRow("not JSON") << QByteArray("{\"name\":");
        QTest::newRow("no people") << QByteArray(R"({"name":"A","dob":"1990-01-01"})");
        QTest::newRow("a faulty person")
            << QByteArray(R"({"name":"A","dob":"1990-01-01","people":[{"name":"B"}]})");
    }
    void restoreRefusesWhatItCannotReadWhole()
    {
        QFETCH(QByteArray, document);
        Fixture f(documentWith(2));
        fill(*f.store);
        const QByteArray before = f.store->toJson();
        // The refusal is reported by the return value, and the people and inputs already there
        // must stay.
        QVERIFY(!f.store->restoreJson(document));
        QCOMPARE(f.store->toJson(), before);
    }
};

QTEST_GUILESS_MAIN(TestPeopleFiles)
#include "tst_people_files.moc"
