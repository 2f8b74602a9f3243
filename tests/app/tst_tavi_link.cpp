/*
 * Checks how a profile travels between a JSON file shared with other apps and this app's store.
 * profile_sync::connect reads the file into the store at once and lets the link read the store
 * back; sharing goes the other way and stamps the file with _at and _by. Those two stamps, with
 * the seen time kept in the preferences, decide whether a profile is taken over. Every test gets
 * fresh objects from init(), built on one temporary folder. The remaining tests cover opening
 * other apps, jumping to a tab and the translated texts.
 */
#include "app/profile_sync.h"
#include "app/tavi_jump.h"
#include "i18n/i18n.h"
#include "services/http.h"
#include "services/tavi_link.h"
#include "services/tavi_registry.h"
#include "store/num_store.h"
#include "store/preferences.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace numerology;

class TestTaviLink : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole run, so init() deletes the files that an earlier test may have
    // left in it.
    QTemporaryDir m_dir;
    // Declared in the order they are built: the registry and the link are given references to
    // objects above them, and members are destroyed in reverse order.
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<Http> m_http;
    std::unique_ptr<TaviRegistry> m_registry;
    std::unique_ptr<TaviLink> m_link;
    std::unique_ptr<NumStore> m_store;
    std::unique_ptr<I18n> m_i18n;

    QString profilePath() const
    {
        return m_dir.filePath(QStringLiteral("roaming/TAVI/profile.json"));
    }

    void writeProfile(const QByteArray& text)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("roaming/TAVI")));
        QFile f(profilePath());
        // A failed QVERIFY leaves only this helper; the failure is recorded, but the calling test
        // goes on.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    // Each test starts from objects of its own; the previous ones go first, newest first,
    // so the preferences file is free for the next test's preferences to hold.
    void cleanup()
    {
        m_i18n.reset();
        m_store.reset();
        m_link.reset();
        m_registry.reset();
        m_http.reset();
        m_prefs.reset();
    }
    void init()
    {
        QFile::remove(profilePath());
        QFile::remove(m_dir.filePath(QStringLiteral("p.json")));
        m_prefs = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("p.json")));
        m_http = std::make_unique<Http>();
        m_registry =
            std::make_unique<TaviRegistry>(*m_prefs, *m_http, QStringLiteral("https://svc.test"));
        // The link gets its path here instead of asking taviProfilePath(), so the tests stay away
        // from the real profile of whoever runs them.
        m_link = std::make_unique<TaviLink>(*m_prefs, *m_registry, profilePath());
        m_store = std::make_unique<NumStore>(m_prefs.get());
        m_store->init();
        m_i18n = std::make_unique<I18n>();
        m_i18n->initI18n(m_prefs.get(), QString());
    }

    void profilePathFollowsAppData()
    {
        qputenv("APPDATA", "/tmp/roam");
        QCOMPARE(taviProfilePath(), QStringLiteral("/tmp/roam/TAVI/profile.json"));
        qunsetenv("APPDATA");
        // Without APPDATA the start of the path depends on the machine, so only its end is
        // compared.
        QVERIFY(taviProfilePath().endsWith(QStringLiteral("/TAVI/profile.json")));
    }

    void damagedProfilesReadEmpty_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        // Cut off inside the second key, as an interrupted write would leave it.
        QTest::newRow("half written") << QByteArray("{\"name\": \"Asha\", \"do");
        // Valid JSON, but not an object, so there are no keys to read.
        QTest::newRow("array") << QByteArray("[1]");
    }
    void damagedProfilesReadEmpty()
    {
        QFETCH(QByteArray, text);
        writeProfile(text);
        QVERIFY(m_link->loadTaviProfile().isEmpty());
        // The spy is set up before connect(), which reads the profile straight away; a later spy
        // would miss a change made there.
        QSignalSpy spy(m_store.get(), &NumStore::changed);
        profile_sync::connect(*m_link, *m_store);
        QCOMPARE(spy.count(), 0);
    }

    void takeOverOnce_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<qint64>("seen");
        QTest::addColumn<bool>("applied");
        // A profile is taken when its _at lies above the seen time and another app wrote it: 100
        // against 99 passes, 100 against 100 in the next row does not.
        QTest::newRow("newer from another app")
            << QByteArray(R"({"name": "Asha", "_at": "100", "_by": "vastu"})") << qint64(99)
            << true;
        QTest::newRow("already seen")
            << QByteArray(R"({"name": "Asha", "_at": "100", "_by": "vastu"})") << qint64(100)
            << false;
        // 999 is well above 0, so it is _by alone that turns this profile down.
        QTest::newRow("our own") << QByteArray(
                                        R"({"name": "Asha", "_at": "999", "_by": "numerology"})")
                                 << qint64(0) << false;
        QTest::newRow("no time") << QByteArray(R"({"name": "Asha", "_by": "vastu"})") << qint64(0)
                                 << false;
        // An _at written as a JSON number counts the same as the text "100".
        QTest::newRow("numbers as values")
            << QByteArray(R"({"name": "Asha", "_at": 100, "_by": "vastu"})") << qint64(0) << true;
    }
    void takeOverOnce()
    {
        QFETCH(QByteArray, profile);
        QFETCH(qint64, seen);
        QFETCH(bool, applied);
        writeProfile(profile);
        // The seen time has to be in place before connect(), because that call decides about the
        // profile.
        m_prefs->setInteger(QLatin1String(TaviLink::seenKey), seen);
        profile_sync::connect(*m_link, *m_store);
        QCOMPARE(m_store->name() == QStringLiteral("Asha"), applied);
        if (applied) {
            // Both rows that are taken over carry _at 100, and that is now the seen time.
            QCOMPARE(m_prefs->integer(QLatin1String(TaviLink::seenKey)).value(), 100);
            // A name set after the take-over must survive another look at the profile; Asha may
            // not come back.
            m_store->setActive(QStringLiteral("Vira Budar"), m_store->dob());
            m_link->resync();
            QCOMPARE(m_store->name(), QStringLiteral("Vira Budar"));
        }
    }

    void applyRules()
    {
        const QDate before = m_store->dob();
        // Spaces around the name are trimmed, and the date is read as year-month-day.
        profile_sync::apply(*m_store, {{QStringLiteral("name"), QStringLiteral("  Asha  ")},
                                       {QStringLiteral("dob"), QStringLiteral("1991-02-03")}});
        QCOMPARE(m_store->name(), QStringLiteral("Asha"));
        QCOMPARE(m_store->dob(), QDate(1991, 2, 3));
        // A date in another form is ignored without holding back the name beside it: Ravi is taken
        // and 1991-02-03 stays.
        profile_sync::apply(*m_store, {{QStringLiteral("name"), QStringLiteral("Ravi")},
                                       {QStringLiteral("dob"), QStringLiteral("3/2/1991")}});
        QCOMPARE(m_store->name(), QStringLiteral("Ravi"));
        QCOMPARE(m_store->dob(), QDate(1991, 2, 3));
        // A birth date that comes without a name is dropped, though it is well formed.
        profile_sync::apply(*m_store, {{QStringLiteral("dob"), QStringLiteral("2001-01-01")}});
        QCOMPARE(m_store->name(), QStringLiteral("Ravi"));
        QCOMPARE(m_store->dob(), QDate(1991, 2, 3));
        m_store->setMobile(QStringLiteral("keep"));
        // An empty value never wipes one the store has, and these fields are accepted without a
        // name, unlike the date.
        profile_sync::apply(*m_store, {{QStringLiteral("mobile"), QString()},
                                       {QStringLiteral("vehicle"), QStringLiteral("HR26")},
                                       {QStringLiteral("house"), QStringLiteral("B-12")},
                                       {QStringLiteral("business"), QStringLiteral("Shop")}});
        QCOMPARE(m_store->mobileInput(), QStringLiteral("keep"));
        QCOMPARE(m_store->id(QStringLiteral("vehicle")), QStringLiteral("HR26"));
        QCOMPARE(m_store->id(QStringLiteral("house")), QStringLiteral("B-12"));
        QCOMPARE(m_store->businessInput(), QStringLiteral("Shop"));
        Q_UNUSED(before);
    }

    void shareWritesTheDataKeys()
    {
        // The fields go in out of order, with an empty mobile and a key the profile does not know,
        // to show that both are left out and the rest is put in a fixed order.
        const std::optional<int> others =
            m_link->shareTaviProfile({{QStringLiteral("mobile"), QString()},
                                      {QStringLiteral("dob"), QStringLiteral("1990-08-15")},
                                      {QStringLiteral("name"), QStringLiteral("Vira Budar")},
                                      {QStringLiteral("extra"), QStringLiteral("x")}});
        // One less than the 16 apps that openingAnApp counts. A failed share turns into -1 here,
        // which cannot pass for a count.
        QCOMPARE(others.value_or(-1), 15);
        QFile f(profilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // ordered_json keeps the keys as they stand in the file; the plain json type would sort
        // them to _at, _by, dob, name and hide the real order.
        const auto doc = nlohmann::ordered_json::parse(f.readAll().toStdString());
        std::vector<std::string> keys;
        for (auto it = doc.begin(); it != doc.end(); ++it)
            keys.push_back(it.key());
        QCOMPARE(keys, (std::vector<std::string>{"name", "dob", "_at", "_by"}));
        QCOMPARE(doc["_by"].get<std::string>(), std::string("numerology"));
        // our own profile is never taken back
        profile_sync::connect(*m_link, *m_store);
        QVERIFY(!m_prefs->contains(QLatin1String(TaviLink::seenKey)));
    }

    void shareWithoutAFolder()
    {
        // No profile file at all: nobody to share with. A file that cannot be written: a failure.
        TaviLink noPath(*m_prefs, *m_registry, QString());
        QCOMPARE(noPath.shareTaviProfile({{QStringLiteral("name"), QStringLiteral("A")}}),
                 std::optional<int>(0));
        // Folders cannot be created under /proc, even by root, so the write fails whoever runs the
        // test. The result is then empty, which differs from the 0 above.
        TaviLink badPath(*m_prefs, *m_registry, QStringLiteral("/proc/none/TAVI/profile.json"));
        QVERIFY(!badPath.shareTaviProfile({{QStringLiteral("name"), QStringLiteral("A")}}));
    }

    void profileOfTheStore()
    {
        // taviProfileOf() takes no argument: it is connect() that ties the link to this store.
        // With no profile file present, name and date remain the store's starting values.
        profile_sync::connect(*m_link, *m_store);
        m_store->setId(QStringLiteral("vehicle"), QStringLiteral("HR26"));
        const TaviProfile p = m_link->taviProfileOf();
        QCOMPARE(profileValue(p, QStringLiteral("name")), QStringLiteral("Vira Budar"));
        QCOMPARE(profileValue(p, QStringLiteral("dob")), QStringLiteral("1990-08-15"));
        QCOMPARE(profileValue(p, QStringLiteral("vehicle")), QStringLiteral("HR26"));
        QVERIFY(profileValue(p, QStringLiteral("mobile")).isEmpty());
    }

    void openingAnApp()
    {
        QString opened;
        // The replaced opener records the address instead of starting a browser, and its return
        // value becomes the result of openTaviApp().
        m_link->setUrlOpener([&](const QString& url) {
            opened = url;
            return true;
        });
        QVERIFY(m_link->openTaviApp(builtinTaviApps().at(1)));
        // The address starts with the service base given to the registry in init().
        QCOMPARE(opened, QStringLiteral("https://svc.test/static/vastu/?do=home&from=numerology"));
        m_link->setUrlOpener([](const QString&) { return false; });
        QVERIFY(!m_link->openTaviApp(builtinTaviApps().at(1)));
        QCOMPARE(m_link->installedTaviApps().size(), 16);
    }

    void jumps()
    {
        TaviJump jump;
        QSignalSpy spy(&jump, &TaviJump::posted);
        // Neither home nor an empty name counts as a jump, so nothing is posted.
        jump.jumpTo(QStringLiteral("home"));
        jump.jumpTo(QString());
        QCOMPARE(spy.count(), 0);
        // The same tab twice posts twice. A signal sent only on change would lose the second
        // request.
        jump.jumpTo(QStringLiteral("forecast"));
        jump.jumpTo(QStringLiteral("forecast"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(jump.tab(), QStringLiteral("forecast"));
    }

    void rtTable()
    {
        QCOMPARE(rtKeys().size(), 49);
        m_i18n->setLang(QStringLiteral("mr"));
        QVERIFY(m_i18n->rt(QStringLiteral("Connect")) != QStringLiteral("Connect"));
        QCOMPARE(taviFieldName(QStringLiteral("vehicle"), *m_i18n),
                 m_i18n->rt(QStringLiteral("Vehicle no.")));
        // For this language rt() gives the same text as t(), whereas Marathi above has its own
        // wording in the rt table.
        m_i18n->setLang(QStringLiteral("sa"));
        QCOMPARE(m_i18n->rt(QStringLiteral("Connect")), m_i18n->t(QStringLiteral("Connect")));
        m_i18n->setLang(QStringLiteral("en"));
        QCOMPARE(m_i18n->rt(QStringLiteral("Connect")), QStringLiteral("Connect"));
        // A field without a known label is shown under its own key.
        QCOMPARE(taviFieldName(QStringLiteral("odd"), *m_i18n), QStringLiteral("odd"));
        // This is a copy, so replacing its translations leaves the built-in list alone. It has
        // only a Hindi text, and English falls to the plain about text.
        TaviApp app = builtinTaviApps().at(3);
        app.aboutT = {{QStringLiteral("hi"), QStringLiteral("अंक")}};
        m_i18n->setLang(QStringLiteral("hi"));
        QCOMPARE(taviAbout(app, *m_i18n), QStringLiteral("अंक"));
        m_i18n->setLang(QStringLiteral("en"));
        QCOMPARE(taviAbout(app, *m_i18n), app.about);
    }
};

QTEST_GUILESS_MAIN(TestTaviLink)
#include "tst_tavi_link.moc"
