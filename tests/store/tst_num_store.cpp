/*
 * Qt Test suite that drives a NumStore through its public calls and checks three views of the
 * result: the getters, the JSON text kept under its state key, and the signals it emits. Most
 * tests build a Fixture, which seeds a temporary preferences file if asked and then runs init,
 * since that is when the store reads its document. Tests of what survives a restart wait for the
 * write to finish, then open a second Preferences and a second store on the same path. Tests with
 * many inputs take their rows from a function of the same name ending in _data.
 */
#include "store/date_time_text.h"
#include "store/num_store.h"
#include "store/preferences.h"

#include <map>

#include <nlohmann/json.hpp>

#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace numerology;
using namespace Qt::StringLiterals;

namespace {

/// A store over a preferences file of its own, optionally seeded with a stored document.
struct Fixture
{
    // Members are destroyed in reverse order, so the store goes first, then the preferences it
    // points to, then the directory with the file. Keep this order when adding members.
    QTemporaryDir dir;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<NumStore> store;

    // Without seed the state key is never set, so init sees a first start. The flag is separate
    // from the document so that an empty document can still be stored as a present value.
    explicit Fixture(const QByteArray& document = {}, bool seed = false)
    {
        prefs = std::make_unique<Preferences>(dir.filePath(QStringLiteral("p.json")));
        if (seed)
            prefs->setText(QLatin1String(NumStore::stateKey), QString::fromUtf8(document));
        // The store gets a plain pointer and the fixture keeps ownership. Seeding has to come
        // before init, because the document is read there and a second init does not announce
        // anything new.
        store = std::make_unique<NumStore>(prefs.get());
        store->init();
    }
    static Fixture seeded(const QByteArray& document) { return Fixture(document, true); }

    // Asks the same Preferences object the store writes through, so a change shows here without a
    // sync. A missing key gives an empty string.
    QString stored() const
    {
        return prefs->text(QLatin1String(NumStore::stateKey)).value_or(QString());
    }
};

/// JSON written with single quotes, which read more easily here; \' stands for \".
QByteArray quoted(const char* text)
{
    QByteArray out(text);
    // An escaped quote is parked as byte 0x01 while the plain quotes are swapped, then put back
    // with its backslash: 'a\'b' becomes "a\"b". The input must not contain byte 0x01 itself. A
    // text that ends in an escaped backslash, '\\', still comes out right as "\\".
    out.replace("\\'", "\x01").replace('\'', '"').replace('\x01', "\\\"");
    return out;
}

// The exact compact text of a store with default values, with %1 for the forecast year. Tests
// compare it character by character, so key order, the null for a missing second date and the
// absence of spaces are all part of the expected format.
const QString defaultDoc = QStringLiteral(
    R"({"name":"Vira Budar","dob":"1990-08-15T00:00:00.000","people":[],"nameB":"","dobB":null,)"
    R"("mobileInput":"","businessInput":"","forecastYear":%1,)"
    R"("ids":{"mobile":"","bank":"","vehicle":"","house":"","email":"","business":""}})");

} // namespace

// Qt Test runs the private slots as tests. A slot with the suffix _data is not a test itself: it
// fills a table, and the test it is named after runs once for each row.
class TestNumStore : public QObject
{
    Q_OBJECT

private slots:
    // Builds the store by hand instead of using Fixture, whose constructor already calls init;
    // this test has to look at the store both before and after that call.
    void firstStartUsesDefaults()
    {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("p.json")));
        NumStore store(&prefs);
        QVERIFY(!store.loaded());
        // Attached before init so that the one notification from loading is counted.
        QSignalSpy spy(&store, &NumStore::changed);
        store.init();
        QCOMPARE(spy.count(), 1);
        QVERIFY(store.loaded());
        QCOMPARE(store.name(), QStringLiteral("Vira Budar"));
        QCOMPARE(store.dob(), QDate(1990, 8, 15));
        QVERIFY(store.people().isEmpty());
        QVERIFY(store.nameB().isEmpty());
        QVERIFY(!store.hasDobB());
        QVERIFY(store.mobileInput().isEmpty());
        QVERIFY(store.businessInput().isEmpty());
        QCOMPARE(store.forecastYear(), QDate::currentDate().year());
        for (const QString& v : store.ids())
            QVERIFY(v.isEmpty());
        // Loading the defaults does not raise the revision; later tests see it go up by one on
        // loadPersonAt and on saveAndNext.
        QCOMPARE(store.revision(), 0);
        QVERIFY(!store.blank());
        // init reads; it does not write
        QVERIFY(!prefs.contains(QLatin1String(NumStore::stateKey)));
        // A repeated init stays silent: the count is still the 1 from the first call.
        store.init();
        QCOMPARE(spy.count(), 1);
    }

    // Pins the stored text itself, not just what can be read back from it. A change in key order,
    // spacing or date format fails here even if the store could still read its own output.
    void documentFormat()
    {
        Fixture f;
        // The blanks around the number must survive into the document, which otherwise equals the
        // default text.
        f.store->setMobile(QStringLiteral(" 98 "));
        QCOMPARE(f.stored(), defaultDoc.arg(QDate::currentDate().year())
                                 .replace(QStringLiteral(R"("mobileInput":"")"),
                                          QStringLiteral(R"("mobileInput":" 98 ")")));
        // The second person's name is trimmed to Zoe, while the identifier set next keeps its
        // outer blanks. Both rules are checked in the stored text below.
        f.store->setCompat(QStringLiteral("  Zoe  "), QDate(1987, 11, 29));
        f.store->setId(QStringLiteral("email"), QStringLiteral(" asha@x.in "));
        f.store->savePerson();
        const QString doc = f.stored();
        QVERIFY(doc.contains(QStringLiteral(R"("nameB":"Zoe","dobB":"1987-11-29T00:00:00.000")")));
        QVERIFY(doc.contains(QStringLiteral(R"("email":" asha@x.in ")")));
        // The save time comes from the clock, so the checks stop at the opening quote of its
        // value.
        const qsizetype saved = doc.indexOf(QStringLiteral("\"saved_at\":\""));
        QVERIFY(saved > 0);
        // The saved person carries its own copy of the identifiers, with all six keys written in
        // fixed order even when they are empty.
        QVERIFY(doc.contains(
            QStringLiteral("\"people\":[{\"name\":\"Vira "
                           "Budar\",\"dob\":\"1990-08-15T00:00:00.000\",\"ids\":{\"mobile\":\"\","
                           "\"bank\":\"\",\"vehicle\":\"\",\"house\":\"\",\"email\":\" asha@x.in "
                           "\",\"business\":\"\"},\"saved_at\":\"")));
    }

    void everyOperationNotifiesOnce()
    {
        Fixture f;
        QSignalSpy spy(f.store.get(), &NumStore::changed);
        // The order matters: savePerson must run before loadPersonAt(0), which needs an entry at
        // index 0. The setters get values that differ from the current ones, because an unchanged
        // value sends no signal. Loading notifies even though the person loaded here equals the
        // current one.
        const std::function<void()> ops[] = {
            [&] { f.store->setActive(QStringLiteral("Asha"), QDate(1987, 9, 5)); },
            [&] { f.store->setId(QStringLiteral("bank"), QStringLiteral("1234")); },
            [&] { f.store->setMobile(QStringLiteral("98")); },
            [&] { f.store->setBusiness(QStringLiteral("Shop")); },
            [&] { f.store->setCompat(QStringLiteral("Zoe"), QDate(1987, 11, 29)); },
            [&] { f.store->setForecastYear(2030); },
            [&] { f.store->savePerson(); },
            [&] { f.store->loadPersonAt(0); },
            [&] { f.store->resetAll(); },
        };
        int expected = 0;
        for (const auto& op : ops) {
            op();
            QCOMPARE(spy.count(), ++expected);
        }
        // saveAndNext saves (one notification) and then clears (another)
        f.store->saveAndNext();
        // The resetAll above brought back the default person, whose name is not blank, so this
        // save goes through. With a blank name saveAndNext would refuse and send nothing.
        QCOMPARE(spy.count(), expected + 2);
    }

    void unchangedValuesNeitherWriteNorNotify()
    {
        Fixture f;
        f.store->setMobile(QStringLiteral("98"));
        // Created after the first setMobile, so that real change is not counted and the expected
        // total is zero.
        QSignalSpy spy(f.store.get(), &NumStore::changed);
        f.store->setMobile(QStringLiteral("98"));
        // The name is trimmed before it is compared, so the outer blanks do not make it a
        // different name from the default one.
        f.store->setActive(QStringLiteral(" Vira Budar "), QDate(1990, 8, 15));
        // A key outside the six known ones is ignored and does not create a new entry.
        f.store->setId(QStringLiteral("no-such-key"), QStringLiteral("x"));
        QCOMPARE(spy.count(), 0);
    }

    // Names of both persons lose their outer whitespace, tabs included, but keep the blank between
    // words. Identifiers and the business text are kept exactly as given.
    void trimmingRules()
    {
        Fixture f;
        f.store->setActive(QStringLiteral("  Asha Rani \t"), QDate(1987, 9, 5));
        QCOMPARE(f.store->name(), QStringLiteral("Asha Rani"));
        // An invalid QDate stands for a second person without a date of birth, which is what
        // hasDobB reports.
        f.store->setCompat(QStringLiteral(" Zoe "), QDate());
        QCOMPARE(f.store->nameB(), QStringLiteral("Zoe"));
        QVERIFY(!f.store->hasDobB());
        f.store->setId(QStringLiteral("house"), QStringLiteral(" 12 B "));
        QCOMPARE(f.store->id(QStringLiteral("house")), QStringLiteral(" 12 B "));
        f.store->setBusiness(QStringLiteral(" Sunrise "));
        QCOMPARE(f.store->businessInput(), QStringLiteral(" Sunrise "));
    }

    void savePersonReplacesByNameIgnoringCase()
    {
        Fixture f;
        f.store->setActive(QStringLiteral("Asha Rani"), QDate(1987, 9, 5));
        f.store->savePerson();
        f.store->setActive(QStringLiteral("Zoe"), QDate(1987, 11, 29));
        f.store->savePerson();
        // Matches the first saved person after trimming and ignoring case. The save then replaces
        // that entry where it stands: the list keeps two people, and index 0 takes the new
        // spelling, date and identifiers.
        f.store->setActive(QStringLiteral("  asha RANI "), QDate(1988, 1, 1));
        f.store->setId(QStringLiteral("bank"), QStringLiteral("77"));
        f.store->savePerson();
        QCOMPARE(f.store->people().size(), 2);
        const NumProfile& first = f.store->people().at(0);
        QCOMPARE(first.name, QStringLiteral("asha RANI"));
        QCOMPARE(first.dob, QDate(1988, 1, 1));
        QCOMPARE(first.id(QStringLiteral("bank")), QStringLiteral("77"));
        // The first person has a bank identifier filled in. Zoe was saved while every identifier
        // was still empty, so the same question gives false for her.
        QVERIFY(first.hasAlignment());
        QVERIFY(first.savedAt.has_value());
        QVERIFY(!f.store->people().at(1).hasAlignment());
        QCOMPARE(f.store->peopleModel()->rowCount(), 2);
        // the copy does not follow later edits
        f.store->setId(QStringLiteral("bank"), QStringLiteral("88"));
        QCOMPARE(f.store->people().at(0).id(QStringLiteral("bank")), QStringLiteral("77"));
    }

    // A name of blanks is trimmed to nothing, which makes the store blank. Saving is then refused
    // without a signal, a write or a new entry, and saveAndNext reports this by returning false.
    void blankNameSavesNothing()
    {
        Fixture f;
        f.store->setActive(QStringLiteral("   "), QDate(2000, 1, 1));
        QVERIFY(f.store->blank());
        // Taken after setActive, which writes the document itself; only the two refused saves lie
        // between this text and the comparison.
        const QString before = f.stored();
        QSignalSpy spy(f.store.get(), &NumStore::changed);
        f.store->savePerson();
        QVERIFY(!f.store->saveAndNext());
        QCOMPARE(spy.count(), 0);
        QCOMPARE(f.stored(), before);
        QVERIFY(f.store->people().isEmpty());
    }

    // Separates what belongs to the person from what belongs to the session. The current person,
    // the identifiers and the second person are cleared, while the mobile and business inputs and
    // the forecast year stay.
    void saveAndNextClearsTheWay()
    {
        Fixture f;
        f.store->setActive(QStringLiteral("Asha"), QDate(1987, 9, 5));
        f.store->setId(QStringLiteral("mobile"), QStringLiteral("98"));
        f.store->setCompat(QStringLiteral("Zoe"), QDate(1987, 11, 29));
        f.store->setMobile(QStringLiteral("12"));
        f.store->setBusiness(QStringLiteral("Shop"));
        f.store->setForecastYear(2030);
        // Read after the setters, so the difference of one below belongs to saveAndNext alone.
        const int revision = f.store->revision();
        QVERIFY(f.store->saveAndNext());
        QVERIFY(f.store->blank());
        QVERIFY(f.store->name().isEmpty());
        // A cleared person gets 2000-01-01, not the 1990-08-15 that comes with the default name.
        QCOMPARE(f.store->dob(), QDate(2000, 1, 1));
        for (const QString& v : f.store->ids())
            QVERIFY(v.isEmpty());
        QVERIFY(f.store->nameB().isEmpty());
        QVERIFY(!f.store->hasDobB());
        QCOMPARE(f.store->mobileInput(), QStringLiteral("12"));
        QCOMPARE(f.store->businessInput(), QStringLiteral("Shop"));
        QCOMPARE(f.store->forecastYear(), 2030);
        QCOMPARE(f.store->revision(), revision + 1);
        QCOMPARE(f.store->people().size(), 1);
        // The person is copied to the list before the fields are cleared. The 98 here is the
        // mobile identifier, a different field from mobileInput, which holds 12.
        QCOMPARE(f.store->people().at(0).id(QStringLiteral("mobile")), QStringLiteral("98"));
    }

    void loadPersonTakesOnlyTheSixKeys()
    {
        Fixture f = Fixture::seeded(
            R"({"people":[{"name":"Ravi","dob":"1985-02-01","ids":{"bank":"5","pet":"x"}}]})");
        // Leaves a value that the saved person lacks. Loading must empty it, or the identifiers of
        // two people would be mixed.
        f.store->setId(QStringLiteral("mobile"), QStringLiteral("old"));
        f.store->setMobile(QStringLiteral("keep"));
        const int revision = f.store->revision();
        f.store->loadPersonAt(0);
        QCOMPARE(f.store->name(), QStringLiteral("Ravi"));
        QCOMPARE(f.store->dob(), QDate(1985, 2, 1));
        QCOMPARE(f.store->id(QStringLiteral("bank")), QStringLiteral("5"));
        QCOMPARE(f.store->id(QStringLiteral("mobile")), QString());
        QVERIFY(!f.store->idsMap().contains(QStringLiteral("pet")));
        QCOMPARE(f.store->mobileInput(), QStringLiteral("keep"));
        QCOMPARE(f.store->revision(), revision + 1);
        // In the current identifiers nothing called pet may follow the sixth key, business. The
        // check is this narrow because the same document still holds pet inside the saved person.
        QVERIFY(!f.stored().contains(QStringLiteral(
            R"("ids":{"mobile":"","bank":"5","vehicle":"","house":"","email":"","business":"","pet")")));
        // the saved person keeps whatever keys it was stored with
        QVERIFY(f.stored().contains(QStringLiteral(R"("ids":{"bank":"5","pet":"x"})")));
    }

    void resetAllWritesBeforeNotifying()
    {
        Fixture f;
        f.store->setActive(QStringLiteral("Asha"), QDate(1987, 9, 5));
        f.store->savePerson();
        f.store->setForecastYear(1999);
        QString onDisk;
        // The handler runs inside resetAll and opens the file through a new Preferences object, so
        // it sees what has reached the disk at the moment of the signal. If the signal came before
        // the write, it would pick up the older document with the year 1999 and a saved person.
        connect(f.store.get(), &NumStore::changed, this, [&] {
            onDisk = Preferences(f.prefs->filePath())
                         .text(QLatin1String(NumStore::stateKey))
                         .value_or(QString());
        });
        f.store->resetAll();
        QCOMPARE(onDisk, defaultDoc.arg(QDate::currentDate().year()));
        QVERIFY(f.store->people().isEmpty());
        QCOMPARE(f.store->forecastYear(), QDate::currentDate().year());
        QCOMPARE(f.store->name(), QStringLiteral("Vira Budar"));
    }

    void lastChangeIsWhatStays()
    {
        Fixture f;
        // Fifty changes in quick succession, 0 to 49. However the writes are spread or merged, the
        // file must end with the last one.
        for (int i = 0; i < 50; ++i)
            f.store->setMobile(QString::number(i));
        // Runs the event loop until nothing is waiting to be written; opening the file sooner
        // could find an earlier value.
        QTRY_VERIFY(!f.prefs->hasPendingWrite());
        Preferences again(f.prefs->filePath());
        NumStore reread(&again);
        reread.init();
        QCOMPARE(reread.mobileInput(), QStringLiteral("49"));
    }

    // Uses values that a text format can easily lose: a name in another script, a year below 1000
    // and a negative forecast year.
    void roundTrip()
    {
        Fixture f;
        f.store->setActive(QStringLiteral("आशा Rani"), QDate(987, 9, 5));
        f.store->setId(QStringLiteral("vehicle"), QStringLiteral("HR26 AB 1234"));
        f.store->savePerson();
        f.store->setCompat(QStringLiteral("Zoe"), QDate(1987, 11, 29));
        f.store->setBusiness(QStringLiteral("Sunrise Traders"));
        f.store->setForecastYear(-44);
        // The second Preferences reads from the file, so the write has to be complete, and
        // successful, before it is opened.
        QVERIFY(f.prefs->sync());
        Preferences again(f.prefs->filePath());
        NumStore reread(&again);
        reread.init();
        QCOMPARE(reread.toJson(), f.store->toJson());
    }

    // The rows share one rule: fields are taken in document order, and the first one of a wrong
    // kind ends the reading. What came before it is kept, and what comes after stays at its
    // default even if it is well formed.
    void damagedDocuments_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("people");
        QTest::addColumn<QString>("nameB");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("bank");
        const int now = QDate::currentDate().year();
        // The text breaks off inside a string, so it cannot be parsed at all and every field keeps
        // its default.
        QTest::newRow("not JSON") << QByteArray("{\"name\": \"Asha") << QStringLiteral("Vira Budar")
                                  << 0 << QString() << QString() << now << QString();
        QTest::newRow("top level array")
            << QByteArray(R"(["Asha"])") << QStringLiteral("Vira Budar") << 0 << QString()
            << QString() << now << QString();
        // The bad field is the first one, so the valid nameB and mobileInput behind it are not
        // taken either.
        QTest::newRow("name of the wrong type stops at once")
            << QByteArray(R"({"name": 5, "nameB": "Zoe", "mobileInput": "1"})")
            << QStringLiteral("Vira Budar") << 0 << QString() << QString() << now << QString();
        QTest::newRow("nulls keep or empty as stated")
            << QByteArray(
                   R"({"name": null, "dob": null, "people": null, "nameB": null, "forecastYear": null, "ids": null})")
            << QStringLiteral("Vira Budar") << 0 << QString() << QString() << now << QString();
        // A is kept, B lacks its date and ends the list, and C is not reached although it is
        // complete. The stop reaches past the list too: nameB and mobileInput stay empty, while
        // the name in front of it is Asha.
        QTest::newRow("saved person without dob stops the list")
            << QByteArray(
                   R"({"name": "Asha", "people": [{"name": "A", "dob": "2000-01-01"}, {"name": "B"}, {"name": "C", "dob": "2000-01-01"}], "nameB": "Zoe", "mobileInput": "9"})")
            << QStringLiteral("Asha") << 1 << QString() << QString() << now << QString();
        QTest::newRow("bad dob text stops there")
            << QByteArray(R"({"name": "Asha", "dob": "15/08/1990", "mobileInput": "9"})")
            << QStringLiteral("Asha") << 0 << QString() << QString() << now << QString();
        // 2030.5 is not rounded to 2030; the year stays the current one. The mobile input comes
        // earlier and is read as 9, while the bank identifier comes later and stays empty.
        QTest::newRow("non-integer forecast year")
            << QByteArray(
                   R"({"name": "Asha", "mobileInput": "9", "forecastYear": 2030.5, "ids": {"bank": "1"}})")
            << QStringLiteral("Asha") << 0 << QString() << QStringLiteral("9") << now << QString();
        QTest::newRow("forecast year as text")
            << QByteArray(R"({"forecastYear": "2030", "ids": {"bank": "1"}})")
            << QStringLiteral("Vira Budar") << 0 << QString() << QString() << now << QString();
        // Dates are accepted both alone and with a time. A save time that cannot be read does not
        // stop the reading, nor does the unknown identifier pet: everything after them still
        // arrives.
        QTest::newRow("complete document")
            << QByteArray(
                   R"({"name": "Asha", "dob": "1987-09-05", "people": [{"name": "A", "dob": "2000-01-01T00:00:00Z", "saved_at": "never"}], "nameB": "Zoe", "dobB": "1987-11-29", "mobileInput": "9", "businessInput": "B", "forecastYear": 2031, "ids": {"bank": "1", "pet": "dog"}})")
            << QStringLiteral("Asha") << 1 << QStringLiteral("Zoe") << QStringLiteral("9") << 2031
            << QStringLiteral("1");
        // A single person given as an object is not taken as a list of one; it counts as a wrong
        // type and ends the reading there.
        QTest::newRow("people not a list")
            << QByteArray(R"({"name": "Asha", "people": {"name": "A"}, "nameB": "Zoe"})")
            << QStringLiteral("Asha") << 0 << QString() << QString() << now << QString();
    }
    void damagedDocuments()
    {
        QFETCH(QByteArray, doc);
        QFETCH(QString, name);
        QFETCH(int, people);
        QFETCH(QString, nameB);
        QFETCH(QString, mobile);
        QFETCH(int, year);
        QFETCH(QString, bank);
        Fixture f = Fixture::seeded(doc);
        // Even a document that cannot be used leaves the store loaded, with defaults in place of
        // what it could not read.
        QVERIFY(f.store->loaded());
        QCOMPARE(f.store->name(), name);
        QCOMPARE(f.store->people().size(), people);
        QCOMPARE(f.store->nameB(), nameB);
        QCOMPARE(f.store->mobileInput(), mobile);
        QCOMPARE(f.store->forecastYear(), year);
        QCOMPARE(f.store->id(QStringLiteral("bank")), bank);
    }

    // A start holds the saved people back and reads them when first needed; what it reads is
    // what reading the whole document at once gives, whatever the document holds.
    void heldBackPeopleReadAsStored_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QStringList>("people");
        QTest::addColumn<QString>("mobile");
        // Follows the list in most rows and shows whether reading got past it: the mobile input is
        // 9 if the list was sound and empty if the list ended the reading.
        const QByteArray tail = quoted(", 'nameB': 'Zoe', 'mobileInput': '9'}");
        QTest::newRow("as written, another script, identifiers")
            << quoted("{'name':'Asha','dob':'1987-09-05T00:00:00.000','people':["
                      "{'name':'आशा रानी','dob':'1987-09-05T00:00:00.000','ids':{'mobile':'98'},"
                      "'saved_at':'2026-03-01T10:00:00.123'},"
                      "{'name':'Zoe','dob':'2000-01-01T00:00:00.000','ids':{},'saved_at':null}]") +
                   tail
            << QStringList{u"आशा रानी 1987-09-05 mobile=98"_s, u"Zoe 2000-01-01"_s} << u"9"_s;
        // Unknown members, however deeply nested, are skipped on the way to dob, and null
        // identifiers count as none.
        QTest::newRow("spaced out, escapes, members of every kind")
            << quoted("{ 'people' : [\n  { 'name' : 'Asha \\'Rani\\'\\n', 'x': [1, -2.5e3, "
                      "{'y': [true, false, null]}], 'dob' : '1987-09-05', 'ids': null }\n ]\n") +
                   tail
            << QStringList{u"Asha \"Rani\"\n 1987-09-05"_s} << u"9"_s;
        QTest::newRow("escaped code point")
            << quoted("{'people':[{'name':'\\u0905sha','dob':'1987-09-05'}]") + tail
            << QStringList{u"अsha 1987-09-05"_s} << u"9"_s;
        // When a member is given twice, the later value wins, so the name is B.
        QTest::newRow("a member twice")
            << quoted("{'people':[{'name':'A','name':'B','dob':'1987-09-05'}]") + tail
            << QStringList{u"B 1987-09-05"_s} << u"9"_s;
        // 1990-02-30 has the right form but is no real day. A stays, B and C are dropped, and the
        // mobile input after the list is left empty.
        QTest::newRow("impossible date stops the list and the rest")
            << quoted("{'people':[{'name':'A','dob':'1987-09-05'},"
                      "{'name':'B','dob':'1990-02-30'},{'name':'C','dob':'1987-09-05'}]") +
                   tail
            << QStringList{u"A 1987-09-05"_s} << QString();
        QTest::newRow("identifiers not an object")
            << quoted("{'people':[{'name':'A','dob':'1987-09-05','ids':'x'}]") + tail
            << QStringList{} << QString();
        // A number may not start with a zero in JSON, so 09 makes the whole document invalid. The
        // person is dropped although the list in front of the fault is well formed.
        QTest::newRow("not JSON after the list")
            << quoted("{'people':[{'name':'A','dob':'1987-09-05'}], 'mobileInput': 09}")
            << QStringList{} << QString();
    }
    void heldBackPeopleReadAsStored()
    {
        QFETCH(QByteArray, doc);
        QFETCH(QStringList, people);
        QFETCH(QString, mobile);
        Fixture f = Fixture::seeded(doc);
        // This value and the count below are asked for before people(), so they must already be
        // right while the list may still be unread. For the impossible date, that means a count of
        // 1 and an empty mobile input.
        QCOMPARE(f.store->mobileInput(), mobile);
        QCOMPARE(f.store->peopleCount(), people.size());
        QStringList read;
        for (const NumProfile& p : f.store->people()) {
            QString line = p.name + u' ' + isoDate(p.dob);
            for (const auto& id : p.ids) {
                // Empty identifiers are left out, so a person with no identifiers and one whose
                // identifiers are all empty give the same line.
                if (!id.second.isEmpty())
                    line += u' ' + id.first + u'=' + id.second;
            }
            read << line;
        }
        QCOMPARE(read, people);
        QCOMPARE(f.store->peopleModel()->rowCount(), people.size());
    }

    // Held-back people are read without building a document; every person reads as the full
    // reader reads it. A top-level key with an escaped code point sends the same list to the
    // full reader, for comparison.
    void heldBackPeopleReadAsTheFullReader_data()
    {
        // The rows hold bare list entries, which the test wraps in a document. They name no
        // expected values, because the full reader's result is the expectation.
        QTest::addColumn<QByteArray>("people");
        QTest::newRow("as written")
            << quoted("{'name':'Asha Rani','dob':'1987-09-05T00:00:00.000','ids':{'mobile':'98',"
                      "'bank':''},'saved_at':'2026-03-01T10:00:00.123'}");
        QTest::newRow("escapes everywhere")
            << quoted("{'name':'A \\'B\\' \\\\ \\/ \\t','dob':'1987-09-05','ids':{'email':"
                      "'a\\/b@x.in','house':'12\\n'},'saved_at':'2026-03-01T10:00:00.123'}");
        QTest::newRow("nulls") << quoted(
            "{'name':'A','dob':'1987-09-05','ids':{'mobile':null,'bank':'1'},'saved_at':null},"
            "{'name':'B','dob':'1987-09-05','ids':null}");
        // A number, a word, a compact date and time, and an object stand where a save time
        // belongs. Both readers must treat each of them alike and still deliver all four people.
        QTest::newRow("save times of other kinds")
            << quoted("{'name':'A','dob':'1987-09-05','saved_at':12},"
                      "{'name':'B','dob':'1987-09-05','saved_at':'yesterday'},"
                      "{'name':'C','dob':'1987-09-05','saved_at':'20260301T101500Z'},"
                      "{'name':'D','dob':'1987-09-05','saved_at':{'a':[1]}}");
        QTest::newRow("an identifier that is not a text")
            << quoted("{'name':'A','dob':'1987-09-05','ids':{'mobile':98,'bank':'1','car':[1,"
                      "{'x':'y'}],'email':true},'saved_at':'2026-03-01T10:00:00.123'},"
                      "{'name':'B','dob':'1987-09-05','ids':{'mobile':'1'}}");
        QTest::newRow("an identifier given twice") << quoted(
            "{'name':'A','dob':'1987-09-05','ids':{'mobile':'1','bank':'2','mobile':'3'}}");
        // The last member is a text made of one backslash, written as two in JSON. Its closing
        // quote comes right after a backslash and must still end the text, or the reader would run
        // on past the person.
        QTest::newRow("members of every kind around them")
            << quoted("{'x':[1,{'y':null}],'name':'A','z':-2.5e3,'dob':'1987-09-05','ids':{},"
                      "'w':'\\\\'}");
    }
    void heldBackPeopleReadAsTheFullReader()
    {
        QFETCH(QByteArray, people);
        const auto peopleOf = [](const QByteArray& doc) {
            Fixture f = Fixture::seeded(doc);
            // The model has no rows while the list is held back. This must be asked before
            // people(), which reads the list and would hide the difference.
            const bool held = f.store->peopleModel()->rowCount() == 0;
            QStringList out;
            for (const NumProfile& p : f.store->people()) {
                QString line = p.name + u'|' + isoDate(p.dob) + u'|';
                // Empty identifiers are written out here, so the two readers must agree on which
                // keys are present as well as on their values.
                for (const auto& id : p.ids)
                    line += id.first + u'=' + id.second + u';';
                line += u'|' + (p.savedAt ? p.savedAt->toString(Qt::ISODateWithMs) : u"none"_s);
                out << line;
            }
            return std::pair{held, out};
        };
        const QByteArray list =
            quoted("{'name':'Asha','dob':'1987-09-05','people':[") + people + ']';
        const auto [heldBack, direct] = peopleOf(list + '}');
        // The same list with an extra escaped key at the end, which makes the store read
        // everything at once.
        const auto [readAtOnce, full] = peopleOf(list + quoted(",'\\u0078':1}"));
        QVERIFY2(heldBack, "the list was held back");
        QVERIFY2(!readAtOnce, "the list was read at once");
        // Two empty results would also compare equal, so at least one person must have been read.
        QVERIFY(!full.isEmpty());
        QCOMPARE(direct, full);
    }

    void savedWhileHeldBackKeepsEveryPerson()
    {
        // GIVEN a start with many saved people, not yet read
        QByteArray list;
        for (int i = 0; i < 300; ++i) {
            if (i > 0)
                list += ',';
            // The placeholders are filled by plain replacement. Entry 5, for example, becomes
            // Client 5 with the mobile identifier 9805, so a lost or swapped person shows up in
            // the comparison below.
            list += quoted("{'name':'Client %1','dob':'1990-08-15T00:00:00.000',"
                           "'ids':{'mobile':'%2'},'saved_at':'2026-12-01T10:00:00.000'}")
                        .replace("%1", QByteArray::number(i))
                        .replace("%2", QByteArray::number(9800 + i));
        }
        Fixture f = Fixture::seeded(quoted("{'name':'Asha','dob':'1987-09-05','people':[") + list +
                                    quoted("],'mobileInput':'1'}"));
        QCOMPARE(f.store->peopleCount(), 300);
        // The count is known although the model is empty, which shows that the people have not
        // been read yet.
        QCOMPARE(f.store->peopleModel()->rowCount(), 0);
        // WHEN the store is written before they are read
        f.store->setMobile(QStringLiteral("12345"));
        // Both setters write a whole document while the list is unread, so the held-back people
        // have to be carried into it. If the unread list were taken as empty, this would erase all
        // 300.
        f.store->setActive(QStringLiteral("Beta Two"), QDate(1990, 1, 1));
        QVERIFY(f.prefs->sync());
        // THEN the next start finds every one of them, and this store agrees once it reads them
        Preferences again(f.prefs->filePath());
        NumStore reread(&again);
        reread.init();
        QCOMPARE(reread.people().size(), 300);
        QCOMPARE(reread.mobileInput(), QStringLiteral("12345"));
        QCOMPARE(reread.name(), QStringLiteral("Beta Two"));
        // Reading the held-back list fills the model but changes no data, so it must not announce
        // peopleChanged.
        QSignalSpy peopleChanged(f.store.get(), &NumStore::peopleChanged);
        f.store->readSavedPeople();
        QCOMPARE(peopleChanged.count(), 0);
        QCOMPARE(f.store->peopleModel()->rowCount(), 300);
        for (qsizetype i = 0; i < 300; ++i) {
            const NumProfile& a = f.store->people().at(i);
            const NumProfile& b = reread.people().at(i);
            QCOMPARE(b.name, QStringLiteral("Client %1").arg(i));
            QCOMPARE(b.name, a.name);
            QCOMPARE(b.dob, a.dob);
            QCOMPARE(b.ids, a.ids);
            QCOMPARE(b.savedAt, a.savedAt);
        }
        QCOMPARE(reread.toJson(), f.store->toJson());
    }

    // Saved identifiers of other types are turned into text: 1234 becomes "1234", true becomes
    // "true" and null becomes empty. The key car is outside the six and is still kept on the saved
    // person. The save time is cut to milliseconds, .123456 to .123, and read as local time.
    void savedPersonIdsBecomeText()
    {
        Fixture f = Fixture::seeded(
            R"({"people": [{"name": "A", "dob": "2000-01-01", "ids": {"bank": 1234, "house": null, "car": true}, "saved_at": "2026-03-01T10:00:00.123456"}]})");
        QCOMPARE(f.store->people().size(), 1);
        const NumProfile& p = f.store->people().at(0);
        QCOMPARE(p.id(QStringLiteral("bank")), QStringLiteral("1234"));
        QCOMPARE(p.id(QStringLiteral("house")), QString());
        QCOMPARE(p.id(QStringLiteral("car")), QStringLiteral("true"));
        QCOMPARE(p.savedAt.value(), QDateTime(QDate(2026, 3, 1), QTime(10, 0, 0, 123)));
    }

    void unknownIdKeysAreDroppedOnTheNextWrite()
    {
        Fixture f = Fixture::seeded(R"({"ids": {"bank": "1", "pet": "dog"}})");
        // Loading writes nothing by itself, so a real change is needed to bring out the new
        // document. Unlike a saved person, the current identifiers keep only the known keys.
        f.store->setMobile(QStringLiteral("x"));
        QVERIFY(!f.stored().contains(QStringLiteral("pet")));
        QVERIFY(f.stored().contains(QStringLiteral(R"("bank":"1")")));
    }

    // Another writer (an older copy of the app, a hand edit) replaced the stored document after
    // this store wrote Alpha; this store then saves Beta, or resets.
    void documentChangedBehindItsBack_data()
    {
        QTest::addColumn<QString>("theirPeople");
        QTest::addColumn<bool>("reset");
        QTest::addColumn<QStringList>("expected");
        // The test replaces %1 with the save time this store gave Alpha, so that their copy counts
        // as the same version as ours.
        const QString alpha =
            QStringLiteral(R"({"name":"Alpha One","dob":"1980-01-01T00:00:00.000","ids":{},)"
                           R"("saved_at":"%1"})");
        const QString gamma =
            QStringLiteral(R"({"name":"Gamma Three","dob":"1970-03-03T00:00:00.000","ids":{},)"
                           R"("saved_at":"2020-01-01T10:00:00.000"})");
        QTest::newRow("they added a person")
            << alpha + u',' + gamma << false
            << QStringList{u"Alpha One 1980"_s, u"Gamma Three 1970"_s, u"Beta Two 1990"_s};
        // Alpha is missing from their document but was saved here, so it is added back. Their
        // people come first, then ours, and then the newly saved Beta.
        QTest::newRow("they wrote a copy that never had ours")
            << gamma << false
            << QStringList{u"Gamma Three 1970"_s, u"Alpha One 1980"_s, u"Beta Two 1990"_s};
        // Names match regardless of case, and the later save time decides. 2999 is later than
        // ours, so their spelling and their year 2001 win; in the next row their copy dates from
        // 2000 and ours stays.
        QTest::newRow("they saved our person again, later")
            << QStringLiteral(R"({"name":"ALPHA ONE","dob":"2001-01-01T00:00:00.000","ids":{},)"
                              R"("saved_at":"2999-01-01T00:00:00.000"})")
            << false << QStringList{u"ALPHA ONE 2001"_s, u"Beta Two 1990"_s};
        QTest::newRow("their copy of our person is older")
            << QStringLiteral(R"({"name":"Alpha One","dob":"1999-01-01T00:00:00.000","ids":{},)"
                              R"("saved_at":"2000-01-01T00:00:00.000"})")
            << false << QStringList{u"Alpha One 1980"_s, u"Beta Two 1990"_s};
        QTest::newRow("a damaged document gives way to ours")
            << QStringLiteral("(damaged)") << false
            << QStringList{u"Alpha One 1980"_s, u"Beta Two 1990"_s};
        // A reset takes out Alpha, which this store knew about. Gamma was added by the other
        // writer and never read here, so it survives.
        QTest::newRow("our reset removes what we saw, not what we never saw")
            << alpha + u',' + gamma << true << QStringList{u"Gamma Three 1970"_s};
    }
    void documentChangedBehindItsBack()
    {
        QFETCH(QString, theirPeople);
        QFETCH(bool, reset);
        QFETCH(QStringList, expected);
        Fixture f;
        f.store->setActive(QStringLiteral("Alpha One"), QDate(1980, 1, 1));
        f.store->savePerson();
        QVERIFY(f.prefs->sync());
        QCOMPARE(f.store->people().size(), 1);
        QVERIFY(f.store->people().first().savedAt);
        const QString savedAt = writeDateTime(*f.store->people().first().savedAt);

        // The save time is put into the people first, and the people then go into the document.
        // The marker (damaged) is swapped for text that is not JSON.
        const QString theirDoc =
            theirPeople == u"(damaged)"_s
                ? QStringLiteral("{]")
                : QStringLiteral(R"({"name":"Other Window","dob":"1991-01-01T00:00:00.000",)"
                                 R"("people":[%1],"nameB":"","dobB":null,"mobileInput":"",)"
                                 R"("businessInput":"","forecastYear":2026,"ids":{}})")
                      .arg(QString(theirPeople).replace(u"%1"_s, savedAt));
        // The preferences file is a JSON object whose values are texts, so the store's document
        // sits inside it as a string. The app_lang entry belongs to someone else and must come
        // through the merge untouched.
        nlohmann::json file = {{NumStore::stateKey, theirDoc.toStdString()}, {"app_lang", "ta"}};
        // Replaces the file as a whole on commit, without telling f.prefs, just as another process
        // would.
        QSaveFile out(f.prefs->filePath());
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(QByteArray::fromStdString(file.dump()));
        QVERIFY(out.commit());

        QSignalSpy changed(f.store.get(), &NumStore::changed);
        if (reset) {
            // No sync is needed on this path because resetAll has written to disk by the time it
            // notifies; the saving path below has to wait for its write.
            f.store->resetAll();
        } else {
            f.store->setActive(QStringLiteral("Beta Two"), QDate(1990, 1, 1));
            f.store->savePerson();
            QVERIFY(f.prefs->sync());
        }
        const auto names = [](const QList<NumProfile>& people) {
            QStringList out;
            for (const NumProfile& p : people)
                out << QStringLiteral("%1 %2").arg(p.name).arg(p.dob.year());
            return out;
        };
        QCOMPARE(names(f.store->people()), expected);
        QCOMPARE(f.store->peopleModel()->rowCount(), expected.size());
        // what is on disk is what it holds, its own current person included
        QFile written(f.prefs->filePath());
        QVERIFY(written.open(QIODevice::ReadOnly));
        const auto onDisk = nlohmann::json::parse(written.readAll().toStdString());
        // The merged list must be in the file as well as in memory. The current person is this
        // store's own, not the Other Window from their document.
        QCOMPARE(QString::fromStdString(onDisk[NumStore::stateKey].get<std::string>()),
                 QString::fromUtf8(f.store->toJson()));
        // their untouched preference stays theirs
        QCOMPARE(onDisk["app_lang"].get<std::string>(), std::string("ta"));
        QCOMPARE(f.store->name(), reset ? NumStore::defaultName() : QStringLiteral("Beta Two"));
        // One signal is enough here; exact counts are checked in everyOperationNotifiesOnce and
        // changesAnnounceOnlyTheirGroups.
        QTRY_VERIFY(changed.count() >= 1);
    }

    // Each change announces only the groups of properties it touched, so typing in one field
    // re-evaluates no binding on another group.
    void changesAnnounceOnlyTheirGroups_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<int>("notifications");
        QTest::newRow("typing an identifier") << u"setId"_s << QStringList{u"ids"_s} << 1;
        QTest::newRow("typing a mobile number") << u"setMobile"_s << QStringList{u"inputs"_s} << 1;
        QTest::newRow("typing a business name")
            << u"setBusiness"_s << QStringList{u"inputs"_s} << 1;
        QTest::newRow("another forecast year")
            << u"setForecastYear"_s << QStringList{u"inputs"_s} << 1;
        QTest::newRow("another person") << u"setActive"_s << QStringList{u"person"_s} << 1;
        QTest::newRow("a second person") << u"setCompat"_s << QStringList{u"second"_s} << 1;
        QTest::newRow("saving to the list") << u"savePerson"_s << QStringList{u"people"_s} << 1;
        // The identifiers are announced although bank is 12 both before and after the load.
        QTest::newRow("loading a saved person")
            << u"loadPersonAt"_s << QStringList{u"person"_s, u"ids"_s, u"revision"_s} << 1;
        // The save announces people, and the clearing announces the rest. The inputs group is
        // missing because those fields are kept.
        QTest::newRow("save and next")
            << u"saveAndNext"_s
            << QStringList{u"person"_s, u"people"_s, u"second"_s, u"ids"_s, u"revision"_s} << 2;
        QTest::newRow("reset") << u"resetAll"_s
                               << QStringList{u"person"_s, u"people"_s, u"second"_s,
                                              u"inputs"_s, u"ids"_s,    u"revision"_s}
                               << 1;
    }
    void changesAnnounceOnlyTheirGroups()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, groups);
        QFETCH(int, notifications);
        Fixture f;
        // Gives the groups values other than the defaults, so that clearing or resetting is a real
        // change. Ravi Kumar is made current after Asha is saved, so savePerson adds an entry and
        // loadPersonAt(0) brings in a different person.
        f.store->setActive(u"Asha Rani"_s, QDate(1987, 9, 5));
        f.store->setCompat(u"Zoe"_s, QDate(1987, 11, 29));
        f.store->setId(u"bank"_s, u"12"_s);
        f.store->savePerson();
        f.store->setActive(u"Ravi Kumar"_s, QDate(1980, 1, 2));
        // The spies are created after the setup, so its signals are not counted. The loaded group
        // appears in no row, which means that a loadedChanged from any of these operations fails
        // the test.
        const std::map<QString, std::unique_ptr<QSignalSpy>> spies = [&] {
            std::map<QString, std::unique_ptr<QSignalSpy>> out;
            NumStore* s = f.store.get();
            out[u"loaded"_s] = std::make_unique<QSignalSpy>(s, &NumStore::loadedChanged);
            out[u"person"_s] = std::make_unique<QSignalSpy>(s, &NumStore::personChanged);
            out[u"people"_s] = std::make_unique<QSignalSpy>(s, &NumStore::peopleChanged);
            out[u"second"_s] = std::make_unique<QSignalSpy>(s, &NumStore::secondPersonChanged);
            out[u"inputs"_s] = std::make_unique<QSignalSpy>(s, &NumStore::inputsChanged);
            out[u"ids"_s] = std::make_unique<QSignalSpy>(s, &NumStore::idsChanged);
            out[u"revision"_s] = std::make_unique<QSignalSpy>(s, &NumStore::revisionChanged);
            return out;
        }();
        QSignalSpy changed(f.store.get(), &NumStore::changed);
        if (operation == u"setId")
            f.store->setId(u"bank"_s, u"123"_s);
        else if (operation == u"setMobile")
            f.store->setMobile(u"98"_s);
        else if (operation == u"setBusiness")
            f.store->setBusiness(u"Sunrise"_s);
        else if (operation == u"setForecastYear")
            f.store->setForecastYear(2031);
        else if (operation == u"setActive")
            f.store->setActive(u"Meera"_s, QDate(1990, 3, 4));
        else if (operation == u"setCompat")
            f.store->setCompat(u"Zara"_s, QDate(1991, 1, 1));
        else if (operation == u"savePerson")
            f.store->savePerson();
        else if (operation == u"loadPersonAt")
            f.store->loadPersonAt(0);
        else if (operation == u"saveAndNext")
            QVERIFY(f.store->saveAndNext());
        else if (operation == u"resetAll")
            f.store->resetAll();
        else
            QFAIL("unknown operation");
        QStringList announced;
        for (const auto& [group, spy] : spies) {
            if (!spy->isEmpty())
                announced << group;
        }
        // The map yields its groups in key order, so the expected names are sorted the same way
        // before comparing.
        groups.sort();
        QCOMPARE(announced, groups);
        // saving and starting the next person is a save, then a change of its own
        QCOMPARE(changed.count(), notifications);
    }
};

// Supplies a main with a core application and no GUI, which gives the waiting checks an event
// loop. The generated moc file is included because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestNumStore)
#include "tst_num_store.moc"
