// The whole app, started the way a user starts it, against a family service that fails in every
// way at once: the window must keep answering, every request must end by its limit, and what
// the practitioner had stored must come through untouched.

#include "app/app_context.h"
#include "app/startup.h"
#include "fake_family_service.h"
#include "scratch_home.h"
#include "services/http.h"
#include "services/report_actions.h"
#include "services/tavi_content.h"
#include "services/tavi_help.h"
#include "services/tavi_registry.h"
#include "store/num_store.h"
#include "wait_for.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <map>
#include <memory>

Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

using namespace numerology;
using numerology::testing::FakeConnection;
using numerology::testing::FakeFamilyService;
using numerology::testing::FakeRoute;

namespace {

QTemporaryDir* g_home = nullptr;

const QByteArray registryPath = "/static/tavi-apps.json";
const QByteArray manifestPath = "/static/app-content/numerology/manifest.json";
const QByteArray catalogPath = "/static/app-content/numerology/i18n/v7.json";
const QByteArray topicsPath = "/api/v1/help/app/numerology";
const QByteArray askPath = "/api/v1/help/ask";
const QByteArray ticketPath = "/api/v1/help/ticket";
const QByteArray pdfPath = "/numerology/pdf";

const QByteArray catalogBody = "{\"hi\": {\"Reading\": \"\xe0\xa4\xaa\xe0\xa4\xa0\xe0\xa4\xa8\"}}";

// What the service answers on a good day, route by route.
std::map<QByteArray, std::pair<QByteArray, FakeRoute>> goodDay()
{
    const auto json = [](const QByteArray& body) {
        FakeRoute r;
        r.body = body;
        r.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
        return r;
    };
    FakeRoute pdf;
    pdf.body = "%PDF-1.4\n" + QByteArray(4000, 'x') + "\n%%EOF\n";
    pdf.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/pdf"));
    return {
        {registryPath,
         {"GET", json("{\"apps\": [{\"id\": \"numerology\", \"name\": \"Numerology\", "
                      "\"scheme\": \"tavinumerology\", \"package\": \"in.tavi.numerology\"}, "
                      "{\"id\": \"vastu\", \"name\": \"Vastu\", \"scheme\": \"tavivastu\", "
                      "\"package\": \"in.tavi.vastu\", \"about\": \"Homes and plots\"}]}")}},
        {manifestPath,
         {"GET", json("{\"files\": {\"i18n.json\": {\"path\": \"i18n/v7.json\", \"v\": 429700, "
                      "\"bytes\": " +
                      QByteArray::number(catalogBody.size()) + "}}}")}},
        {catalogPath, {"GET", json(catalogBody)}},
        {topicsPath,
         {"GET", json("{\"topics\": [{\"id\": \"svc\", \"title\": \"Reading a chart\", "
                      "\"body\": \"Start from the birth number.\"}]}")}},
        {askPath, {"POST", json("{\"answer\": \"Your data stays on this computer.\"}")}},
        {ticketPath, {"POST", json("{\"ok\": true}")}},
        {pdfPath, {"POST", pdf}},
    };
}

// Every file under the home folder, by relative path; the toolkit's own caches (fonts, compiled
// QML) are not the app's to keep.
std::map<QString, QByteArray> filesUnder(const QString& root)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QDir(root).relativeFilePath(path).startsWith(QLatin1String("XDG_CACHE_HOME/")))
            continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            out[QDir(root).relativeFilePath(path)] = f.readAll();
    }
    return out;
}

void restoreFiles(const QString& root, const std::map<QString, QByteArray>& files)
{
    for (const QString& folder : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (folder != QLatin1String("XDG_CACHE_HOME"))
            QDir(root + QLatin1Char('/') + folder).removeRecursively();
    }
    for (const auto& [relative, bytes] : files) {
        const QString path = root + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
}

int limitFor(const QByteArray& target)
{
    const QByteArray path = target.split('?').value(0);
    if (path == registryPath)
        return TaviRegistry::fetchTimeoutMs;
    if (path == manifestPath)
        return TaviContentRefresher::manifestTimeoutMs;
    if (path == topicsPath)
        return TaviHelp::topicsTimeoutMs;
    if (path == askPath || path == ticketPath)
        return TaviHelp::postTimeoutMs;
    if (path == pdfPath)
        return ReportActions::defaultTimeoutMs;
    return TaviContentRefresher::fileTimeoutMs;
}

// The app as main() builds it: its context, its engine and its window.
struct RunningApp
{
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;

    explicit RunningApp(const QString& serviceBase)
        : context(std::make_unique<AppContext>(QString(), nullptr, serviceBase)),
          engine(std::make_unique<QQmlApplicationEngine>())
    {
        prepareEngine(*engine);
        window = launchApp(*context, *engine);
    }
    ~RunningApp() { quit(); }

    // Closing the app: the window goes first, then the services, which write what is pending.
    void quit()
    {
        engine.reset();
        context.reset();
    }

    QVariant run(const QString& script)
    {
        QQmlExpression expression(qmlContext(window), window, script);
        const QVariant result = expression.evaluate();
        if (expression.hasError())
            qWarning() << expression.error().toString();
        return result;
    }

    QQuickItem* item(const char* objectName) const
    {
        return window->findChild<QQuickItem*>(QLatin1String(objectName));
    }
};

} // namespace

class TestAppFaults : public QObject
{
    Q_OBJECT

private:
    QString m_root;
    std::map<QString, QByteArray> m_settled;

    // A key typed into the focused field lands in it, and the window draws a frame after it;
    // when it landed, by the service's clock, goes into `landed`.
    static void typeAndSee(RunningApp& app, QQuickItem* field, char key,
                           const FakeFamilyService& service, QList<qint64>& landed)
    {
        const QString before = field->property("text").toString();
        QSignalSpy frames(app.window, &QQuickWindow::frameSwapped);
        QTest::keyClick(app.window, key);
        landed.append(service.nowMs());
        QCOMPARE(field->property("text").toString(), before + QLatin1Char(key));
        WAIT_FOR(!frames.isEmpty(), "a frame drawn after the key");
    }

private slots:
    void initTestCase()
    {
        m_root = g_home->path();
        // A day with the service up: the app fills its caches, the practitioner saves clients.
        FakeFamilyService service;
        for (const auto& [path, route] : goodDay())
            service.setRoute(route.first, path, route.second);
        {
            RunningApp app(service.base());
            QVERIFY(app.window);
            QTRY_VERIFY(app.window->property("shell").value<QObject*>());
            NumStore& store = app.context->store();
            store.setActive(QStringLiteral("Meera Iyer"), QDate(1987, 3, 21));
            store.savePerson();
            store.setActive(QStringLiteral("Arjun Rao"), QDate(1992, 11, 4));
            store.savePerson();
            store.setMobile(QStringLiteral("98450 12345"));
            app.run(QStringLiteral("openPage('help')"));
            QTRY_VERIFY_WITH_TIMEOUT(app.run(QStringLiteral("Help.topics.length")).toInt() == 1,
                                     10000);
            QTRY_VERIFY_WITH_TIMEOUT(
                QFile::exists(tavi_content::_dir() + QStringLiteral("/i18n.json")), 10000);
            QTRY_COMPARE(app.context->http().inFlight(), 0);
        }
        m_settled = filesUnder(m_root);
        // The session left a store, both caches and the content file behind.
        QByteArray allText;
        for (const auto& [path, bytes] : m_settled)
            allText += bytes;
        QVERIFY(allText.contains("Arjun Rao"));
        QVERIFY(allText.contains("Reading a chart"));
        QVERIFY(allText.contains("Homes and plots"));
        QVERIFY(allText.contains(catalogBody));
    }

    void serviceFailsEverywhere_data()
    {
        QTest::addColumn<QString>("fault");
        for (const char* fault : {"refused", "stalled", "429", "500", "truncated"})
            QTest::newRow(fault) << QString::fromLatin1(fault);
    }

    void serviceFailsEverywhere()
    {
        QFETCH(QString, fault);
        restoreFiles(m_root, m_settled);
        FakeFamilyService service;
        FakeRoute failing;
        if (fault == QLatin1String("refused")) {
            service.refuseConnections();
        } else if (fault == QLatin1String("stalled")) {
            failing.delayMs = -1;
        } else if (fault == QLatin1String("429")) {
            failing.status = 429;
            failing.headers.append(std::pair<QByteArray, QByteArray>("Retry-After", "3600"));
            failing.body = "Too many requests";
        } else if (fault == QLatin1String("500")) {
            failing.status = 500;
            failing.body = "<html><body>Internal error</body></html>";
        }
        service.setFallback(failing);
        if (fault == QLatin1String("truncated")) {
            // The good answers, each announced in full and cut off halfway.
            for (auto [path, route] : goodDay()) {
                route.second.truncateAt = int(route.second.body.size() / 2);
                service.setRoute(route.first, path, route.second);
            }
        }

        RunningApp app(service.base());
        QVERIFY(app.window);
        QTRY_VERIFY(app.window->property("shell").value<QObject*>());
        QCOMPARE(app.run(QStringLiteral("App.store.name")).toString(), QStringLiteral("Arjun Rao"));
        QList<qint64> landed;

        // Help: the topics, a question typed and sent, a message to support.
        app.run(QStringLiteral("openPage('help')"));
        QQuickItem* question = app.item("questionField");
        QVERIFY(question);
        QTRY_VERIFY(question->isVisible());
        question->forceActiveFocus();
        for (const char key : QByteArray("is my data safe"))
            CHECKED(typeAndSee(app, question, key, service, landed));
        QTest::keyClick(app.window, Qt::Key_Return);
        app.run(QStringLiteral("Help.contact('Meera', 'meera@example.com', 'No PDF arrives')"));
        QTest::keyClick(app.window, Qt::Key_Escape);
        // The PDF report of the current client, and the family page with a fresh check.
        app.run(QStringLiteral("Report.downloadPdf(App.store.name, App.store.dobIso)"));
        app.run(QStringLiteral("openPage('apps')"));
        app.run(QStringLiteral("Family.checkAgain()"));
        QTest::keyClick(app.window, Qt::Key_Escape);

        // The practitioner goes on typing the next client's name while all of that is out.
        app.run(QStringLiteral("openPage('editor')"));
        QQuickItem* name = app.item("personNameField");
        QVERIFY(name);
        QTRY_VERIFY(name->isVisible());
        name->forceActiveFocus();
        // The editor opens with the name selected; the typing goes on after it.
        QTest::keyClick(app.window, Qt::Key_End);
        QElapsedTimer waited;
        waited.start();
        // A connection the client opened but sent nothing on is a spare, not a request.
        const auto settled = [&] {
            return app.context->http().inFlight() == 0 &&
                   std::none_of(
                       service.connections().cbegin(), service.connections().cend(),
                       [](const FakeConnection& c) { return c.open() && !c.target.isEmpty(); });
        };
        // A key a tenth of a second, until every request has ended (the longest limit is the
        // PDF's; the wait gives up well after it).
        int typed = 0;
        while (!settled() && waited.elapsed() < ReportActions::defaultTimeoutMs + 10000) {
            CHECKED(typeAndSee(app, name, "kavitha"[typed++ % 7], service, landed));
            (void)QTest::qWaitFor(settled, 100);
        }
        QByteArray stillOpen = "in flight: " + QByteArray::number(app.context->http().inFlight());
        for (const FakeConnection& c : service.connections()) {
            if (c.open())
                stillOpen += ", open: " + c.target;
        }
        QVERIFY2(settled(), stillOpen.constData());
        // The window kept answering: keys landed while the service held each unanswered request.
        // A wait on the service that held up the event loop would let no key in meanwhile.
        for (const FakeConnection& c : service.connections()) {
            if (c.target.isEmpty() || c.answeredWhole)
                continue;
            QVERIFY2(std::any_of(landed.cbegin(), landed.cend(),
                                 [&](qint64 at) { return at > c.openedMs && at < c.closedMs; }),
                     ("no key landed while the service held " + c.target).constData());
        }
        QTest::keyClick(app.window, Qt::Key_Escape);
        QTRY_VERIFY(!name->isVisible());

        QVERIFY(!app.run(QStringLiteral("Family.checking")).toBool());
        // Back on the help page, a new question can be asked.
        app.run(QStringLiteral("openPage('help')"));
        QVERIFY(!app.run(QStringLiteral("Help.asking")).toBool());
        QTest::keyClick(app.window, Qt::Key_Escape);

        // Every route was tried, and no connection stayed open past its request's limit. The
        // margin is beyond any scheduling delay, and well short of the next longer limit.
        QSet<QByteArray> tried;
        for (const FakeConnection& c : service.connections()) {
            if (c.target.isEmpty())
                continue;
            tried.insert(c.target.split('?').value(0));
            QVERIFY2(c.lifetimeMs(service.nowMs()) <= limitFor(c.target) + 5000,
                     c.target.constData());
        }
        if (fault != QLatin1String("refused")) {
            for (const QByteArray& path :
                 {registryPath, manifestPath, topicsPath, askPath, ticketPath, pdfPath})
                QVERIFY2(tried.contains(path), path.constData());
        }

        // After closing, the clients, the caches and the content are exactly as they were.
        app.quit();
        const std::map<QString, QByteArray> after = filesUnder(m_root);
        for (const auto& [path, bytes] : m_settled) {
            QVERIFY2(after.count(path), qPrintable(path + QStringLiteral(" is gone")));
            QVERIFY2(after.at(path) == bytes, qPrintable(path + QStringLiteral(" changed")));
        }
        for (const auto& [path, bytes] : after)
            QVERIFY2(m_settled.count(path), qPrintable(path + QStringLiteral(" is new")));
    }
};

int main(int argc, char** argv)
{
    QTemporaryDir home;
    g_home = &home;
    numerology::testing::useScratchHome(home);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    setupApplication(app);
    TestAppFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_faults.moc"
