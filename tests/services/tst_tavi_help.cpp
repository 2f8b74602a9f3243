/*
 * Drives the help client against a local fake service and checks what it hands back, stores and
 * sends. A test sets a canned route on the fake service, starts a request through the help object
 * and waits for the answer, then compares topic ids, the saved topics or the recorded request.
 * Preferences, HTTP client, fake service and help object are rebuilt around each test, and the
 * help object is built on the others, so they have to outlive it. Decoding and searching are
 * static calls that need no service.
 */
#include "fake_family_service.h"
#include "services/http.h"
#include "services/tavi_help.h"
#include "store/preferences.h"
#include "wait_for.h"

#include <QTemporaryDir>
#include <QTest>

using namespace numerology;
using numerology::testing::Answer;
using numerology::testing::FakeFamilyService;
using numerology::testing::FakeRoute;
using Json = nlohmann::ordered_json;

namespace {

// Turns a topic list into its ids, so a test can compare order and content in one step. A topic
// without an id adds an empty string and still counts; an element that is no object would make
// `value` throw, so the list must already be decoded.
QStringList ids(const Json& topics)
{
    QStringList out;
    for (const Json& t : topics)
        out.append(QString::fromStdString(t.value("id", std::string())));
    return out;
}

} // namespace

class TestTaviHelp : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<FakeFamilyService> m_service;
    std::unique_ptr<Http> m_http;
    std::unique_ptr<TaviHelp> m_help;

    /// Runs one refresh of the topics to its end; `topics` is what it answered (none: refused).
    void refresh(std::optional<Json>& topics, int timeoutMs = numerology::testing::patienceMs)
    {
        Answer<std::optional<Json>> answer;
        m_help->taviHelpRefresh(answer.receiver());
        WAIT_FOR(answer.arrived(), "the help topics refresh to end", timeoutMs);
        topics = *answer;
    }

    /// Sends one request to the help service; `reply` is its answer (none: refused).
    void post(const QString& path, const Json& body, std::optional<Json>& reply)
    {
        Answer<std::optional<Json>> answer;
        m_help->post(path, body, answer.receiver());
        WAIT_FOR(answer.arrived(), "the help service's answer");
        reply = *answer;
    }

private slots:
    // Each test starts from objects of its own; the previous ones go first, newest first,
    // so the preferences file is free for the next test's preferences to hold.
    void cleanup()
    {
        m_help.reset();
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
        m_help = std::make_unique<TaviHelp>(*m_prefs, *m_http, m_service->base());
    }

    // The help page's services may close while a request is out: its answer then reaches no
    // one, and the request still ends by its limit.
    void answersForAClosedServiceAreDropped_data()
    {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("service closed") << true;
        QTest::newRow("service open") << false;
    }
    void answersForAClosedServiceAreDropped()
    {
        QFETCH(bool, closeFirst);
        FakeRoute stalled;
        stalled.delayMs = 300;
        stalled.body = R"({"answer": "late"})";
        m_service->setRoute("POST", "/api/v1/help/ask", stalled);
        bool called = false;
        m_help->post(QStringLiteral("ask"), Json{{"question", "q"}},
                     [&](std::optional<Json>) { called = true; });
        // The request has to be out already at this point; otherwise closing the help object would
        // prove nothing about a late answer.
        QCOMPARE(m_http->inFlight(), 1);
        if (closeFirst)
            m_help.reset();
        WAIT_FOR(m_http->inFlight() == 0, "the request to end");
        // A dropped answer must not turn up late either: a short look is enough to see it.
        if (closeFirst)
            QTest::qWait(50);
        // The open row is the control: it shows that the callback does run while the help object
        // is still there.
        QCOMPARE(called, !closeFirst);
    }

    void builtInTopics()
    {
        const Json topics = m_help->taviHelpSaved();
        // Just the first two ids are compared, so topics added after them do not break this test.
        QCOMPARE(ids(topics).mid(0, 2),
                 (QStringList{QStringLiteral("numerology"), QStringLiteral("numerology-app")}));
        QCOMPARE(topics[1]["steps"].size(), std::size_t(4));
        QCOMPARE(topics[0]["summary"].get<std::string>(),
                 std::string("Full numerology report, Lo Shu grid, name, mobile and business "
                             "numbers, compatibility and remedies."));
    }

    void decodeForms()
    {
        // The bare list and the object with a `topics` list are both accepted forms. The number 5
        // between two good topics is skipped, leaving a and b.
        QCOMPARE(ids(TaviHelp::decode(R"([{"id": "a"}, 5, {"id": "b"}])")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(ids(TaviHelp::decode(R"({"topics": [{"id": "a"}]})")),
                 QStringList{QStringLiteral("a")});
        QVERIFY(TaviHelp::decode(R"({"items": []})").empty());
        QVERIFY(TaviHelp::decode("nonsense").empty());
    }

    void search()
    {
        // The numerology topic is expected to be found by "lo  SHU" despite its case and doubled
        // space, and a query of blanks counts as no query. An unknown id leaves the list at full
        // length, while a query that matches nothing empties it.
        const Json topics = TaviHelp::builtinTopics();
        QCOMPARE(ids(TaviHelp::shown(topics, QStringLiteral("lo  SHU"), QString())).first(),
                 QStringLiteral("numerology"));
        QCOMPARE(TaviHelp::shown(topics, QStringLiteral("   "), QString()).size(), topics.size());
        QCOMPARE(ids(TaviHelp::shown(topics, QString(), QStringLiteral("numerology-app"))).first(),
                 QStringLiteral("numerology-app"));
        QCOMPARE(TaviHelp::shown(topics, QString(), QStringLiteral("no-such-id")).size(),
                 topics.size());
        QVERIFY(TaviHelp::shown(topics, QStringLiteral("zzzz"), QString()).empty());
    }

    void refreshStoresTopics()
    {
        FakeRoute r;
        r.body = R"({"topics": [{"id": "svc", "title": "From the service"}]})";
        m_service->setRoute("GET", "/api/v1/help/app/numerology", r);
        std::optional<Json> topics;
        CHECKED(refresh(topics));
        QVERIFY(topics);
        QCOMPARE(ids(*topics), QStringList{QStringLiteral("svc")});
        QCOMPARE(ids(m_help->taviHelpSaved()), QStringList{QStringLiteral("svc")});
    }

    void refreshFaultsKeepTheStoredTopics_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        // The body of this row is a good topic list, so the status alone has to refuse it.
        QTest::newRow("500") << 500 << QByteArray(R"([{"id": "x"}])") << 0;
        QTest::newRow("empty list") << 200 << QByteArray("[]") << 0;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << 0;
        // The byte 0xFF can never occur in UTF-8, though the brackets and quotes around it are
        // well formed.
        QTest::newRow("not UTF-8") << 200 << QByteArray("[{\"id\": \"\xff\"}]") << 0;
        QTest::newRow("slower than 8 seconds") << 200 << QByteArray(R"([{"id": "x"}])") << -1;
    }
    void refreshFaultsKeepTheStoredTopics()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        m_prefs->setText(QLatin1String(TaviHelp::topicsKey), QStringLiteral(R"([{"id": "kept"}])"));
        FakeRoute r;
        r.status = status;
        r.body = body;
        r.delayMs = delayMs;
        m_service->setRoute("GET", "/api/v1/help/app/numerology", r);
        // A stalled service is given up at the topics' own limit, well before this wait ends.
        std::optional<Json> topics = Json::array();
        // `topics` goes in holding an empty array, so finding no value afterwards shows that the
        // refresh itself reported a refusal. The doubled limit leaves the client time to give up
        // first.
        CHECKED(refresh(topics, 2 * TaviHelp::topicsTimeoutMs));
        QVERIFY(!topics);
        QCOMPARE(ids(m_help->taviHelpSaved()), QStringList{QStringLiteral("kept")});
    }

    void postCarriesStatusAndJson()
    {
        FakeRoute r;
        r.status = 429;
        r.body = R"({"error": "slow down"})";
        m_service->setRoute("POST", "/api/v1/help/ask", r);
        std::optional<Json> answer;
        CHECKED(post(QStringLiteral("ask"),
                     Json{{"app", "numerology"}, {"question", "Q?"}, {"lang", "en"}}, answer));
        QVERIFY(answer);
        // An error status with a JSON body is still an answer and not a refusal: the body arrives
        // with the status added under `_status`.
        QCOMPARE((*answer)["_status"].get<int>(), 429);
        QCOMPARE(m_service->requests().size(), 1);
        const auto& request = m_service->requests().at(0);
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        // The ordered JSON type keeps keys in the order they were given, which is why whole bytes
        // can be compared. A sorting type would put "lang" before "question".
        QCOMPARE(request.body, QByteArray(R"({"app":"numerology","question":"Q?","lang":"en"})"));
    }

    void postFaults()
    {
        FakeRoute r;
        r.body = "not json";
        m_service->setRoute("POST", "/api/v1/help/ticket", r);
        // Starts with a value, so the check below sees that the failed answer cleared it.
        std::optional<Json> reply = Json::object();
        CHECKED(post(QStringLiteral("ticket"), Json::object(), reply));
        QVERIFY(!reply);
        TaviHelp offline(*m_prefs, *m_http, QStringLiteral("http://127.0.0.1:1"));
        Answer<std::optional<Json>> unreachable;
        offline.post(QStringLiteral("ask"), Json::object(), unreachable.receiver());
        WAIT_FOR(unreachable.arrived(), "the unreachable service's request to end");
        QVERIFY(!*unreachable);
    }
};

// A core application is enough here: the requests need an event loop but no display. The moc
// output is included below because the test class is declared in a source file.
QTEST_GUILESS_MAIN(TestTaviHelp)
#include "tst_tavi_help.moc"
