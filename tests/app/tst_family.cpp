// The family apps page's details and connect action, over a scratch profile file.

#include "app/app_context.h"
#include "app/family_bridge.h"
#include "app/notifier.h"
#include "fake_family_service.h"
#include "i18n/i18n.h"
#include "services/http.h"
#include "services/tavi_link.h"
#include "store/num_store.h"
#include "store/preferences.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace numerology;

namespace {

// The keys of the chips in the order the bridge gives them, so one comparison covers which details
// are offered and their order.
QStringList chipKeys(const FamilyBridge& family)
{
    QStringList keys;
    for (const QVariant& chip : family.chips())
        keys.append(chip.toMap().value(QStringLiteral("key")).toString());
    return keys;
}

} // namespace

class TestFamily : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order: the context goes first, while the service it talks
    // to and the folder holding its files still exist.
    QTemporaryDir m_dir;
    numerology::testing::FakeFamilyService m_service;
    std::unique_ptr<AppContext> m_context;

    // Must stay under the folder that initTestCase() puts in XDG_CONFIG_HOME, or the tests would
    // prepare and read a different file from the one the app uses.
    QString profilePath() const
    {
        return m_dir.filePath(QStringLiteral("config/TAVI/profile.json"));
    }

private slots:
    void initTestCase()
    {
        qunsetenv("APPDATA");
        // Set before the context is built, so that nothing in it can pick up the user's real
        // config folder first.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        numerology::testing::FakeRoute slow;
        // The delay keeps a request out long enough for reopeningChecksAfresh() to close the page
        // before the answer comes.
        slow.delayMs = 200;
        m_service.setFallback(slow);
        m_context = std::make_unique<AppContext>(m_dir.filePath(QStringLiteral("p.json")), nullptr,
                                                 m_service.base());
        m_context->start();
    }

    // Runs before each test and each data row, because they all share one context. QFile::remove()
    // does not delete a folder, so a test that puts one at this path has to clear it itself.
    void init()
    {
        QFile::remove(profilePath());
        m_context->store().resetAll();
    }

    // A check whose answer came while the page was closed must not hold the next opening.
    void reopeningChecksAfresh()
    {
        FamilyBridge family(*m_context);
        family.open();
        QVERIFY(family.checking());
        family.close();
        // Lets the answer arrive while the page is closed, which is the case the second open() has
        // to cope with.
        QTRY_COMPARE(m_context->http().inFlight(), 0);
        family.open();
        QTRY_VERIFY(!family.checking());
        QVERIFY(family.loaded());
    }

    void emptyNameStillOffersTheDate()
    {
        // A name of spaces alone counts as no name: it gets no chip, but the date beside it still
        // does.
        m_context->store().setActive(QStringLiteral("   "), QDate(1990, 8, 15));
        FamilyBridge family(*m_context);
        family.open();
        QCOMPARE(chipKeys(family), QStringList{QStringLiteral("dob")});
        QCOMPARE(family.chips().first().toMap().value(QStringLiteral("text")).toString(),
                 QStringLiteral("Date of birth: 1990-08-15"));
        // No event loop runs between open() and here, so the list has to be complete without
        // waiting for the service.
        QCOMPARE(family.apps().size(), 15);
    }

    void sharedDetailsJoinOurs()
    {
        QDir().mkpath(QFileInfo(profilePath()).absolutePath());
        QFile f(profilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The name clashes with the store's own, the plot and facing are unknown to the store, and
        // the underscored keys are bookkeeping that must not turn into chips.
        f.write("{\"name\": \"Other\", \"plot_l\": \"40\", \"facing\": \"East\", \"_at\": \"1\", "
                "\"_by\": \"vastu\"}");
        f.close();
        FamilyBridge family(*m_context);
        family.open();
        QCOMPARE(chipKeys(family),
                 (QStringList{QStringLiteral("name"), QStringLiteral("dob"),
                              QStringLiteral("plot_l"), QStringLiteral("facing")}));
        // Attached after open(), so it counts only what connectApps() says, and that must be said
        // before the call returns.
        QSignalSpy messages(&m_context->messages(), &Notifier::message);
        family.connectApps();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(),
                 QStringLiteral("Connected — your other TAVI apps now have these details."));
        QFile written(profilePath());
        QVERIFY(written.open(QIODevice::ReadOnly));
        const auto doc = nlohmann::ordered_json::parse(written.readAll().toStdString());
        // The store's name replaces "Other", the two details it does not have are kept, and `_by`
        // changes from vastu to numerology.
        QCOMPARE(doc["name"].get<std::string>(), std::string("Vira Budar"));
        QCOMPARE(doc["plot_l"].get<std::string>(), std::string("40"));
        QCOMPARE(doc["facing"].get<std::string>(), std::string("East"));
        QCOMPARE(doc["_by"].get<std::string>(), std::string("numerology"));
    }

    // What the connect action says follows what became of the shared file.
    void connectTellsWhatHappened_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("message");
        QTest::newRow("written") << true
                                 << QStringLiteral(
                                        "Connected — your other TAVI apps now have these details.");
        QTest::newRow("the file cannot be written")
            << false << QStringLiteral("Could not save the shared profile.");
    }
    void connectTellsWhatHappened()
    {
        QFETCH(bool, writable);
        QFETCH(QString, message);
        // A folder where the file belongs: it cannot be written, whoever may write there.
        if (!writable)
            QVERIFY(QDir().mkpath(profilePath()));
        m_context->store().setActive(QStringLiteral("Asha"), QDate(1991, 2, 3));
        FamilyBridge family(*m_context);
        family.open();
        QSignalSpy messages(&m_context->messages(), &Notifier::message);
        family.connectApps();
        // Cleared before the comparisons, since a failing one leaves the function at once and the
        // folder would then spoil the following tests. In the written row the path is a plain
        // file, which init() removes.
        QDir(profilePath()).removeRecursively();
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), message);
        // The flag has to drop after a failed write as well as after a good one.
        QVERIFY(!family.connecting());
    }

    void openingAnAppThatWillNotOpen()
    {
        FamilyBridge family(*m_context);
        QSignalSpy messages(&m_context->messages(), &Notifier::message);
        family.openApp(QStringLiteral("no-such-app"));
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Could not open it."));
    }

    // Translations that outlive their preferences keep working and write nowhere.
    void languageAfterThePreferencesAreGone()
    {
        const QString path = m_dir.filePath(QStringLiteral("lang.json"));
        auto prefs = std::make_unique<Preferences>(path);
        I18n i18n;
        i18n.initI18n(prefs.get(), QString());
        i18n.setLang(QStringLiteral("hi"));
        // The translations now outlive the preferences they were given, so the next setLang() has
        // nowhere to store its choice.
        prefs.reset();
        i18n.setLang(QStringLiteral("mr"));
        QCOMPARE(i18n.appLang(), QStringLiteral("mr"));
        const Preferences stored(path);
        // Read afresh from disk: hi, chosen while the preferences existed, was kept, and mr
        // changed only the language in memory.
        QCOMPARE(stored.text(QStringLiteral("app_lang")).value_or(QString()), QStringLiteral("hi"));
    }
};

int main(int argc, char** argv)
{
    // The platform is picked when QGuiApplication is constructed, so this has to come first for
    // the tests to run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestFamily test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_family.moc"
