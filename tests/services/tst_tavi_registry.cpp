/*
 * Follows the list of apps from its built-in form through a fetched replacement to the cached
 * copy. Documents built by `registryOf` are either applied directly or served by a local fake
 * service and fetched with `refresh`; a test then looks at the list, the version counter or the
 * cached text. A good document replaces the list, while a bad one must leave it as it was. The
 * objects are rebuilt for each test, because a registry that has fetched once answers later calls
 * without a new request unless forced.
 */
#include "fake_family_service.h"
#include "services/http.h"
#include "services/tavi_registry.h"
#include "store/preferences.h"
#include "wait_for.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace numerology;
using numerology::testing::Answer;
using numerology::testing::FakeFamilyService;
using numerology::testing::FakeRoute;

namespace {

// Builds a registry document of `apps` entries with ids app0, app1 and so on; with `withThisApp`
// the first id is numerology. For example, 3 and true give numerology, app1 and app2. Equal
// arguments give equal bytes, which lets the tests compare the cache with what was served.
QByteArray registryOf(int apps, bool withThisApp)
{
    QByteArray out = R"({"apps": [)";
    for (int i = 0; i < apps; ++i) {
        if (i > 0)
            out += ",";
        const QByteArray id =
            (withThisApp && i == 0) ? "numerology" : "app" + QByteArray::number(i);
        out += "{\"id\": \"" + id + R"(", "name": "N)" + QByteArray::number(i) +
               "\", \"scheme\": \"s\", \"package\": \"p\"}";
    }
    return out + "]}";
}

FakeRoute ok(const QByteArray& body)
{
    FakeRoute r;
    r.body = body;
    r.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    return r;
}

} // namespace

class TestTaviRegistry : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<FakeFamilyService> m_service;
    std::unique_ptr<Http> m_http;
    std::unique_ptr<TaviRegistry> m_registry;

    /// Runs one refresh to its end; `applied` is what it answered.
    void refresh(bool& applied, bool force = false)
    {
        Answer<bool> answer;
        m_registry->refreshTaviRegistry(answer.receiver(), force);
        WAIT_FOR(answer.arrived(), "the registry refresh to end");
        applied = *answer;
    }

private slots:
    // Each test starts from objects of its own; the previous ones go first, newest first,
    // so the preferences file is free for the next test's preferences to hold.
    void cleanup()
    {
        m_registry.reset();
        m_http.reset();
        m_service.reset();
        m_prefs.reset();
    }
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("p.json")));
        m_prefs = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("p.json")));
        m_service = std::make_unique<FakeFamilyService>();
        m_http = std::make_unique<Http>();
        m_registry = std::make_unique<TaviRegistry>(*m_prefs, *m_http, m_service->base());
    }

    void builtInList()
    {
        // The position is pinned as well: this app is the fourth entry, and the update tests pick
        // it by the same index.
        QCOMPARE(builtinTaviApps().size(), 16);
        const TaviApp& own = builtinTaviApps().at(3);
        QCOMPARE(own.id, QStringLiteral("numerology"));
        QCOMPARE(own.name, QStringLiteral("Numerology"));
        QCOMPARE(own.emoji, QStringLiteral("🔢"));
        QCOMPARE(own.scheme, QStringLiteral("tavinumerology"));
        QCOMPARE(own.web, QStringLiteral("numerology"));
        QCOMPARE(
            own.about,
            QStringLiteral(
                "Numerology reading, Lo Shu grid, lucky numbers, compatibility and forecasts."));
        // A set drops duplicates, so 16 ids in it mean that no two apps share one.
        QSet<QString> ids;
        for (const TaviApp& a : builtinTaviApps()) {
            QVERIFY(!a.about.isEmpty() && !a.emoji.isEmpty() && !a.web.isEmpty());
            ids.insert(a.id);
        }
        QCOMPARE(ids.size(), 16);
        QCOMPARE(m_registry->taviApps().size(), 16);
        QCOMPARE(m_registry->taviAppById(QStringLiteral("numerology"))->name,
                 QStringLiteral("Numerology"));
        QCOMPARE(webUrl(own, QStringLiteral("https://x")),
                 QStringLiteral("https://x/static/numerology/"));
        // An empty list is expected to change nothing: the 16 entries stay.
        m_registry->setTaviApps({});
        QCOMPARE(m_registry->taviApps().size(), 16);
    }

    void fromJsonRules()
    {
        const auto app = TaviApp::fromJson(nlohmann::ordered_json::parse(
            R"({"id": 7, "name": "Seven", "about_t": {"hi": "सात"}, "windows": {"build": 5}})"));
        // A numeric id becomes the text 7 and also fills in for the absent web name. An absent
        // scheme reads as the text "null", while an absent emoji stays empty, so code that tests
        // for a scheme has to allow for that difference.
        QCOMPARE(app.id, QStringLiteral("7"));
        QCOMPARE(app.scheme, QStringLiteral("null"));
        QCOMPARE(app.web, QStringLiteral("7"));
        QVERIFY(app.emoji.isEmpty());
        QCOMPARE(app.aboutIn(QStringLiteral("hi")), QStringLiteral("सात"));
        QVERIFY(app.windows.has_value());
        // A wrong type in an optional block throws instead of falling back to a default. The
        // `about_t` row of `applyRules` shows the whole document being refused for it.
        QVERIFY_THROWS_EXCEPTION(std::exception, TaviApp::fromJson(nlohmann::ordered_json::parse(
                                                     R"({"id": "x", "about_t": "text"})")));
        QVERIFY_THROWS_EXCEPTION(std::exception, TaviApp::fromJson(nlohmann::ordered_json::parse(
                                                     R"({"id": "x", "windows": [1]})")));
    }

    void applyRules_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<int>("size");
        // A document with one app is refused even though it is well formed. Five apps without this
        // one become six, since this app is added at the end; three that include it stay three. A
        // refused document leaves the 16 built-in entries.
        QTest::newRow("one app only") << registryOf(1, true) << false << 16;
        QTest::newRow("five without this app") << registryOf(5, false) << true << 6;
        QTest::newRow("three with this app") << registryOf(3, true) << true << 3;
        QTest::newRow("not JSON") << QByteArray("{apps") << false << 16;
        QTest::newRow("apps not a list") << QByteArray(R"({"apps": {}})") << false << 16;
        // One bad element refuses the document whole: the good app beside it is not taken.
        QTest::newRow("an element not an object")
            << QByteArray(R"({"apps": [{"id": "a"}, 5]})") << false << 16;
        QTest::newRow("about_t a text")
            << QByteArray(R"({"apps": [{"id": "a"}, {"id": "b", "about_t": "x"}]})") << false << 16;
    }
    void applyRules()
    {
        QFETCH(QByteArray, doc);
        QFETCH(bool, applied);
        QFETCH(int, size);
        // The version moves from 0 to 1 and the signal fires once, or neither happens.
        QSignalSpy spy(m_registry.get(), &TaviRegistry::versionChanged);
        QCOMPARE(m_registry->apply(doc), applied);
        QCOMPARE(m_registry->taviApps().size(), size);
        QCOMPARE(m_registry->version(), applied ? 1 : 0);
        QCOMPARE(spy.count(), applied ? 1 : 0);
        if (applied && doc == registryOf(5, false))
            QCOMPARE(m_registry->taviApps().last().id, QStringLiteral("numerology"));
    }

    void fetchAppliesAndCaches()
    {
        m_service->setRoute("GET", "/static/tavi-apps.json", ok(registryOf(4, true)));
        bool applied = false;
        CHECKED(refresh(applied));
        QVERIFY(applied);
        QCOMPARE(m_registry->taviApps().size(), 4);
        // The cache holds the answer's text as it was served, not a document rebuilt from the
        // parsed list.
        QCOMPARE(m_prefs->text(QLatin1String(TaviRegistry::cacheKey)).value(),
                 QString::fromUtf8(registryOf(4, true)));
        QCOMPARE(m_service->requests().size(), 1);
        const auto& request = m_service->requests().at(0);
        QVERIFY(request.target.startsWith("/static/tavi-apps.json?t="));
        // The query carries whole minutes since the epoch: 120,000 ms would give 2. A difference
        // of one is allowed because the minute may turn between the request and this check.
        const qint64 stamp = request.target.mid(request.target.indexOf('=') + 1).toLongLong();
        QVERIFY(qAbs(stamp - QDateTime::currentMSecsSinceEpoch() / 60000) <= 1);
    }

    void oneFetchPerRunUnlessForced()
    {
        FakeRoute slow = ok(registryOf(3, true));
        // Holds the first fetch open while the second caller asks, so the two have to share one
        // request.
        slow.delayMs = 200;
        m_service->setRoute("GET", "/static/tavi-apps.json", slow);
        Answer<bool> a, b;
        m_registry->refreshTaviRegistry(a.receiver());
        m_registry->refreshTaviRegistry(b.receiver());
        WAIT_FOR(a.arrived() && b.arrived(), "both callers of one refresh to be answered");
        QVERIFY(*a && *b);
        QCOMPARE(m_service->requests().size(), 1);
        bool applied = false;
        // Once a fetch has succeeded, a plain call is answered true without a new request; a
        // forced one goes to the service again.
        CHECKED(refresh(applied));
        QVERIFY(applied);
        QCOMPARE(m_service->requests().size(), 1);
        applied = false;
        CHECKED(refresh(applied, true));
        QVERIFY(applied);
        QCOMPARE(m_service->requests().size(), 2);
    }

    void faults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("truncateAt");
        // The three error statuses carry a good document, so they are refused for the status
        // alone.
        QTest::newRow("404") << 404 << registryOf(3, true) << 0 << -1;
        QTest::newRow("429") << 429 << registryOf(3, true) << 0 << -1;
        QTest::newRow("500") << 500 << registryOf(3, true) << 0 << -1;
        QTest::newRow("truncated") << 200 << registryOf(3, true) << 0 << 20;
        QTest::newRow("not UTF-8")
            << 200 << QByteArray("{\"apps\": [{\"id\": \"\xff\xfe\"}, {\"id\": \"b\"}]}") << 0
            << -1;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << 0 << -1;
        QTest::newRow("wrong shape") << 200 << QByteArray(R"({"apps": 5})") << 0 << -1;
        QTest::newRow("stalled") << 200 << registryOf(3, true) << -1 << -1;
    }
    void faults()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(int, truncateAt);
        // A good registry is in place and cached first; a bad answer must not disturb either.
        m_prefs->setText(QLatin1String(TaviRegistry::cacheKey),
                         QString::fromUtf8(registryOf(5, true)));
        // Loads the five cached apps. That count differs both from the 16 built in and from the
        // three in a good served document, so a wrongly replaced list shows in its size.
        m_registry->ensureTaviRegistry();
        QCOMPARE(m_registry->taviApps().size(), 5);
        FakeRoute route = ok(body);
        route.status = status;
        route.delayMs = delayMs;
        route.truncateAt = truncateAt;
        m_service->setRoute("GET", "/static/tavi-apps.json", route);
        // A stalled service is given up at the fetch's own limit, well before this wait ends.
        Answer<bool> applied;
        m_registry->refreshTaviRegistry(applied.receiver());
        WAIT_FOR(applied.arrived(), "the registry refresh to end",
                 TaviRegistry::fetchTimeoutMs + 5000);
        QVERIFY(!*applied);
        QCOMPARE(m_registry->taviApps().size(), 5);
        QCOMPARE(m_prefs->text(QLatin1String(TaviRegistry::cacheKey)).value(),
                 QString::fromUtf8(registryOf(5, true)));
    }

    void noServiceAtAll()
    {
        m_registry =
            std::make_unique<TaviRegistry>(*m_prefs, *m_http, QStringLiteral("http://127.0.0.1:1"));
        // Starts true, so the check sees the failed refresh write false.
        bool applied = true;
        CHECKED(refresh(applied));
        QVERIFY(!applied);
        QCOMPARE(m_registry->taviApps().size(), 16);
    }

    void damagedCacheKeepsTheBuiltInList()
    {
        // The cached text breaks off inside a value. Loading it must neither throw nor count as a
        // new version, and the after-load callback still has to run; the second call shows that
        // asking again changes nothing.
        m_prefs->setText(QLatin1String(TaviRegistry::cacheKey), QStringLiteral("{\"apps\": [tr"));
        bool afterLoad = false;
        m_registry->setAfterLoad([&] { afterLoad = true; });
        m_registry->ensureTaviRegistry();
        m_registry->ensureTaviRegistry();
        QVERIFY(afterLoad);
        QCOMPARE(m_registry->taviApps().size(), 16);
        QCOMPARE(m_registry->version(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTaviRegistry)
#include "tst_tavi_registry.moc"
