// What a practitioner takes away from the app, wired as the app wires it: the saved people
// exported and imported, Reset with Undo and its backup file, and the PDF report made on this
// computer when there is no service or the service fails.

#include "app/app_context.h"
#include "app/notifier.h"
#include "app/people_backup.h"
#include "fake_family_service.h"
#include "scratch_home.h"
#include "services/report_actions.h"
#include "store/num_store.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace numerology;
using namespace Qt::StringLiterals;
using numerology::testing::FakeFamilyService;
using numerology::testing::FakeRoute;

namespace {

/// The app's services over a preferences file of the test's own, started as the app starts.
struct App
{
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QSignalSpy> messages;
    QStringList opened;

    explicit App(const QString& prefs, const QString& base = u"https://tavi.invalid"_s)
        : context(std::make_unique<AppContext>(prefs, nullptr, base))
    {
        context->start();
        messages = std::make_unique<QSignalSpy>(&context->messages(), &Notifier::message);
        context->reports().setOpener([this](const QString& path) {
            opened.append(path);
            return true;
        });
    }
    NumStore& store() { return context->store(); }
    PeopleBackup& backup() { return context->backup(); }
    QString lastMessage() const
    {
        return messages->isEmpty() ? QString() : messages->last().at(0).toString();
    }
    /// Chooses the action of the last message, as a click on the strip does.
    void chooseAction()
    {
        QVERIFY(!messages->isEmpty());
        const QString action = messages->last().at(3).toString();
        QVERIFY(!action.isEmpty());
        emit context->messages().actionTriggered(action);
    }
};

void fill(NumStore& store, int people)
{
    for (int i = 0; i < people; ++i) {
        store.setActive(u"Client %1"_s.arg(i), QDate(1960, 1, 1).addDays(i * 11));
        store.setId(u"vehicle"_s, u"KA01 %1"_s.arg(i));
        store.savePerson();
    }
    store.setActive(u"Meera Iyer"_s, QDate(1987, 3, 21));
    store.setCompat(u"Arjun"_s, QDate(1992, 11, 4));
    store.setMobile(u"98450 12345"_s);
    store.setForecastYear(2031);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPeopleBackup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_next = 0;

    /// A preferences file no other test used.
    QString freshPrefs() { return m_dir.filePath(u"prefs-%1.json"_s.arg(m_next++)); }

private slots:
    void exportThenImportIntoAnotherStore()
    {
        const QString file = m_dir.filePath(u"people.json"_s);
        QByteArray document;
        {
            App app(freshPrefs());
            fill(app.store(), 3);
            document = app.store().toJson();
            QCOMPARE(app.backup().exportTo(file), file);
            QCOMPARE(app.lastMessage(), u"Saved: "_s + QDir::toNativeSeparators(file));
        }
        App other(freshPrefs());
        other.backup().importFrom(file);
        QCOMPARE(other.lastMessage(), u"Imported 3 people (0 replaced)."_s);
        QCOMPARE(other.store().toJson(), document);
        // Once more into the same store: each person takes its own place again.
        other.backup().importFrom(file);
        QCOMPARE(other.lastMessage(), u"Imported 3 people (3 replaced)."_s);
        QCOMPARE(other.store().toJson(), document);
    }

    // An export into a folder is named by the date and never replaces an earlier one.
    void exportIntoAFolder()
    {
        App app(freshPrefs());
        fill(app.store(), 1);
        const QString folder = m_dir.filePath(u"exports"_s);
        QVERIFY(QDir().mkpath(folder));
        const QString stem =
            folder + u"/numerology-people-"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s);
        QCOMPARE(app.backup().exportToFolder(folder), stem + u".json"_s);
        QCOMPARE(app.backup().exportToFolder(folder), stem + u"-2.json"_s);
        QVERIFY(readAll(stem + u".json"_s) == app.store().exportJson());
        QVERIFY(readAll(stem + u"-2.json"_s) == app.store().exportJson());
    }

    void exportThatCannotBeWritten()
    {
        App app(freshPrefs());
        // A file stands where the folder should be.
        const QString blocker = m_dir.filePath(u"blocker"_s);
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(app.backup().exportTo(blocker + u"/people.json"_s).isEmpty());
        QCOMPARE(app.lastMessage(), u"Could not save the file."_s);
    }

    // Each refusal says why in one message and leaves the store as it was.
    void refusedImports_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        App source(freshPrefs());
        fill(source.store(), 2);
        const QByteArray good = source.store().exportJson();
        QTest::newRow("cut short")
            << good.left(good.size() - 30) << u"This file is damaged, so nothing was imported."_s;
        QTest::newRow("someone else's JSON")
            << QByteArray(R"({"apps":[]})")
            << u"This is not a file of saved people, so nothing was imported."_s;
        QTest::newRow("newer version")
            << QByteArray(good).replace("\"version\":1", "\"version\":7")
            << u"This file comes from a newer version of the app, so nothing was imported."_s;
        QTest::newRow("missing") << QByteArray("(no file)") << u"Could not read the file."_s;
        QTest::newRow("too large")
            << QByteArray("(too large)") << u"This file is too large to import."_s;
    }
    void refusedImports()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString path = m_dir.filePath(u"refused-%1.json"_s.arg(m_next));
        if (content == "(too large)") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(PeopleBackup::maxImportBytes + 1));
        } else if (content != "(no file)") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        App app(freshPrefs());
        fill(app.store(), 1);
        const QByteArray before = app.store().toJson();
        app.backup().importFrom(path);
        QCOMPARE(app.lastMessage(), message);
        QCOMPARE(app.store().toJson(), before);
    }

    // Reset empties everything at once; Undo on its message brings back exactly what was there.
    void resetThenUndo()
    {
        App app(freshPrefs());
        fill(app.store(), 4);
        const QByteArray before = app.store().toJson();
        app.backup().reset();
        QVERIFY(app.store().people().isEmpty());
        QCOMPARE(app.store().name(), NumStore::defaultName());
        const QList<QVariant> said = app.messages->last();
        QCOMPARE(said.at(0).toString(), u"Everything was reset."_s);
        QCOMPARE(said.at(1).toInt(), PeopleBackup::undoMessageMs);
        QCOMPARE(said.at(2).toString(), u"Undo"_s);
        app.chooseAction();
        QCOMPARE(app.store().toJson(), before);
        QCOMPARE(app.lastMessage(), u"Everything is back as it was."_s);
        // Undo is offered for one Reset, once.
        const qsizetype told = app.messages->size();
        emit app.context->messages().actionTriggered(QLatin1String(PeopleBackup::undoAction));
        QCOMPARE(app.messages->size(), told);
        QCOMPARE(app.store().toJson(), before);
    }

    // The next start has only the backup file: imported like any export, it brings the
    // document back.
    void resetSurvivesARestartInItsBackupFile()
    {
        const QString prefs = freshPrefs();
        QByteArray before;
        QString backup;
        {
            App app(prefs);
            fill(app.store(), 3);
            before = app.store().toJson();
            app.backup().reset();
            backup = app.backup().lastBackupFile();
            QVERIFY(backup.startsWith(app.backup().backupFolder()));
        }
        App again(prefs);
        QVERIFY(again.store().people().isEmpty());
        QVERIFY(QFile::exists(backup));
        again.backup().importFrom(backup);
        QCOMPARE(again.lastMessage(), u"Imported 3 people (0 replaced)."_s);
        QCOMPARE(again.store().toJson(), before);
    }

    // Without a service the report is made here at once: a real PDF, saved and opened.
    void reportWithoutAService()
    {
        App app(freshPrefs());
        QSignalSpy finished(&app.context->reports(), &ReportActions::pdfFinished);
        app.context->reports().downloadReportPdf(u"Asha Rani"_s, QDate(1987, 9, 5));
        QCOMPARE(finished.size(), 1);
        const QString path = finished.at(0).at(0).toString();
        QVERIFY(path.endsWith(u"/TAVI Numerology/numerology-Asha-Rani-1987-09-05.pdf"_s));
        QVERIFY(readAll(path).startsWith("%PDF-"));
        QCOMPARE(app.opened, QStringList{path});
    }

    // With a service that fails, its message offers the report made here; choosing it makes
    // the same report of the same person.
    void reportWhenTheServiceFails()
    {
        FakeFamilyService service;
        FakeRoute failing;
        failing.status = 503;
        service.setRoute("POST", "/numerology/pdf", failing);
        App app(freshPrefs(), service.base());
        QSignalSpy finished(&app.context->reports(), &ReportActions::pdfFinished);
        app.context->reports().downloadReportPdf(u"Asha Rani"_s, QDate(1987, 9, 5));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.at(0).at(0).toString(), QString());
        QCOMPARE(service.requests().size(), 1);
        QCOMPARE(app.messages->last().at(0).toString(),
                 u"Could not make the PDF. Please try again."_s);
        QCOMPARE(app.messages->last().at(2).toString(), u"Make it on this computer"_s);
        app.chooseAction();
        QCOMPARE(finished.size(), 2);
        const QString path = finished.at(1).at(0).toString();
        QVERIFY(path.endsWith(u"/numerology-Asha-Rani-1987-09-05.pdf"_s));
        QVERIFY(readAll(path).startsWith("%PDF-"));
        QCOMPARE(app.opened, QStringList{path});
    }
};

int main(int argc, char** argv)
{
    QTemporaryDir home;
    numerology::testing::useScratchHome(home);
    QGuiApplication app(argc, argv);
    app.setOrganizationName(u"TAVI"_s);
    app.setApplicationName(u"numerology"_s);
    TestPeopleBackup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_people_backup.moc"
