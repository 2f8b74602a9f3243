/*
 * Drives ReportActions from the outside: a test scripts an answer on a fake HTTP service, asks for
 * a PDF through runPdf(), then checks the emitted signals, the file on disk, the calls to the
 * opener and the requests the service received. init() rebuilds the service, the Http, the
 * ReportActions and the download folder before each test function and each data row, while the
 * preferences and the translations last for the whole run. A test that needs another base address
 * puts a new ReportActions into m_actions, which starts without the folder, opener and time limit
 * that init() had set. Failed requests also end in pdfFinished, with an empty path, so the same
 * wait serves success and failure.
 */
#include "fake_family_service.h"
#include "i18n/i18n.h"
#include "services/http.h"
#include "services/messages.h"
#include "services/report_actions.h"
#include "store/preferences.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace numerology;
using numerology::testing::FakeFamilyService;
using numerology::testing::FakeRoute;

namespace {

// Only the header looks like a PDF. The failing routes send these bytes too, so a refusal there
// comes from the status, the content type or the delay and not from the body.
const QByteArray pdfBytes = "%PDF-1.4 fake report";

// Builds the answer for the PDF route. An empty `type` leaves the Content-Type header out
// altogether instead of sending an empty one. The rows that want no answer within the limit pass
// -1 as `delayMs`.
FakeRoute pdfRoute(int status, const QByteArray& type, int delayMs = 0)
{
    FakeRoute r;
    r.status = status;
    if (!type.isEmpty())
        r.headers.append({"Content-Type", type});
    r.body = pdfBytes;
    r.delayMs = delayMs;
    return r;
}

} // namespace

class TestReportActions : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order of declaration: m_actions goes before the Http and
    // I18n that init() gave it, and m_prefs before the directory that holds its file. Keep that
    // order when adding members.
    QTemporaryDir m_dir;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<FakeFamilyService> m_service;
    std::unique_ptr<I18n> m_i18n;
    std::unique_ptr<Http> m_http;
    std::unique_ptr<ReportActions> m_actions;
    std::unique_ptr<QTemporaryDir> m_downloads;
    // Paths handed to the opener from init(), in call order. Empty means nothing was opened.
    QStringList m_opened;
    // What that opener returns. It is read at the time of the call, so a test can change it after
    // init().
    bool m_openWorks = true;

    // Collects argument 0, the text, of each emission. Argument 1 is how long to show it in
    // milliseconds; 2 and 3 are the label and the id of an offered action.
    QStringList messages(const QSignalSpy& spy) const
    {
        QStringList out;
        for (const auto& args : spy)
            out.append(args.at(0).toString());
        return out;
    }

    /// The last message shown; empty when none was, so a comparison fails rather than crashes.
    static QString lastMessage(const QSignalSpy& spy)
    {
        return spy.isEmpty() ? QString() : spy.last().at(0).toString();
    }

    /// Asks for the PDF and waits for the request to end; `saved` is where it was saved (empty:
    /// nothing was).
    void runPdf(const QString& name, const QDate& dob, QString& saved)
    {
        // The spy has to exist before the request, since it records only what is emitted after its
        // construction, and a request that needs no network may end inside the call below.
        QSignalSpy finished(m_actions.get(), &ReportActions::pdfFinished);
        m_actions->downloadReportPdf(name, dob);
        WAIT_FOR(!finished.isEmpty(), "the PDF request to end");
        // QCOMPARE returns from this function alone when it fails, which is why the result is an
        // out parameter of a void function. `saved` then keeps the caller's value, and the caller
        // has to check for the failure itself.
        QCOMPARE(finished.size(), 1);
        saved = finished.at(0).at(0).toString();
    }

private slots:
    void initTestCase()
    {
        m_prefs = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("p.json")));
        m_i18n = std::make_unique<I18n>();
        // The catalog holds a single Hindi text. Messages are compared in English, the language
        // init() selects.
        m_i18n->initI18n(m_prefs.get(), QStringLiteral(R"({"hi": {"Saved": "सहेजा गया"}})"));
    }

    void init()
    {
        // m_i18n outlives the test, so a language chosen by an earlier one has to be undone here;
        // otherwise its cookie would show up in later requests.
        m_i18n->setLang(QStringLiteral("en"));
        m_service = std::make_unique<FakeFamilyService>();
        m_http = std::make_unique<Http>();
        m_actions = std::make_unique<ReportActions>(*m_http, *m_i18n, m_service->base());
        // A new folder for each run keeps a PDF saved by one test from being found by another that
        // expects none.
        m_downloads = std::make_unique<QTemporaryDir>();
        m_actions->setFolder(m_downloads->path());
        // Bounds the rows whose route does not answer: they end after about 1.5 seconds.
        m_actions->setTimeoutMs(1500);
        m_opened.clear();
        m_openWorks = true;
        // Stands in for opening the file on the desktop: it notes the path and reports whatever
        // m_openWorks says.
        m_actions->setOpener([this](const QString& path) {
            m_opened.append(path);
            return m_openWorks;
        });
    }

    void savesAndOpensThePdf()
    {
        m_service->setRoute("POST", "/numerology/pdf", pdfRoute(200, "application/pdf"));
        QSignalSpy spy(m_actions.get(), &ReportActions::message);
        QString path;
        // The name has spaces around it and one inside. The outer ones are dropped; the inner one
        // becomes a dash in the file name and %20 in the form body.
        CHECKED(runPdf(QStringLiteral("  Asha Rani "), QDate(1987, 9, 5), path));
        QVERIFY(
            path.endsWith(QStringLiteral("/TAVI Numerology/numerology-Asha-Rani-1987-09-05.pdf")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), pdfBytes);
        QCOMPARE(m_opened, QStringList{path});
        // Comparing the whole list shows that a PDF which opens brings no further message after
        // the progress text.
        QCOMPARE(messages(spy), QStringList{QStringLiteral("Preparing the PDF…")});
        QCOMPARE(spy.at(0).at(1).toInt(), 2000);

        QCOMPARE(m_service->requests().size(), 1);
        const auto& request = m_service->requests().at(0);
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.header("content-type").startsWith("application/x-www-form-urlencoded"));
        // Compared byte for byte: the space has to travel as %20, not as a plus sign, and the date
        // as year-month-day.
        QCOMPARE(request.body, QByteArray("name=Asha%20Rani&dob=1987-09-05"));
        // English sends no language cookie; nonLatinNameAndOldYear() checks the cookie for Hindi.
        QVERIFY(!request.hasHeader("cookie"));
    }

    // When the opener returns false the PDF still counts as saved, and the message gives its path
    // so that the user can find it. The route also adds a parameter to the content type, which
    // must not stop it from being taken as a PDF.
    void savedButNotOpened()
    {
        m_service->setRoute("POST", "/numerology/pdf", pdfRoute(200, "application/pdf; x=1"));
        m_openWorks = false;
        QSignalSpy spy(m_actions.get(), &ReportActions::message);
        QString path;
        CHECKED(runPdf(QStringLiteral("Asha"), QDate(1987, 9, 5), path));
        QVERIFY(!path.isEmpty());
        QCOMPARE(lastMessage(spy), QStringLiteral("Saved: ") + path);
    }

    // Two messages are told apart: an answer that came but is no usable PDF, and no answer at all.
    // A status of 200 is not enough without the PDF content type, and the right type does not
    // rescue a 500.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("message");
        const QString notMade = QStringLiteral("Could not make the PDF. Please try again.");
        const QString unreachable =
            QStringLiteral("Could not reach TAVI — check your internet connection.");
        QTest::newRow("200 but HTML") << 200 << QByteArray("text/html") << 0 << notMade;
        QTest::newRow("200 without a content type") << 200 << QByteArray() << 0 << notMade;
        QTest::newRow("500") << 500 << QByteArray("application/pdf") << 0 << notMade;
        QTest::newRow("404") << 404 << QByteArray("text/plain") << 0 << notMade;
        QTest::newRow("no answer within the limit")
            << 200 << QByteArray("application/pdf") << -1 << unreachable;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(int, delayMs);
        QFETCH(QString, message);
        m_service->setRoute("POST", "/numerology/pdf", pdfRoute(status, type, delayMs));
        QSignalSpy spy(m_actions.get(), &ReportActions::message);
        // runPdf() overwrites this only if the request ends, so the check for an empty path cannot
        // pass on a request that never finished.
        QString path = QStringLiteral("(not ended)");
        CHECKED(runPdf(QStringLiteral("Asha"), QDate(1987, 9, 5), path));
        QVERIFY(path.isEmpty());
        // Only the last message counts here, because the progress text comes before it.
        QCOMPARE(lastMessage(spy), message);
        QVERIFY(m_opened.isEmpty());
        // This is the path a successful run would have used for this name and date, so it shows
        // that the refused body was not written.
        QVERIFY(!QFile::exists(m_downloads->filePath(
            QStringLiteral("TAVI Numerology/numerology-Asha-1987-09-05.pdf"))));
    }

    // The report arrived but could not be kept: that is what is said, not a failed connection.
    void arrivedButNotSaved()
    {
        m_service->setRoute("POST", "/numerology/pdf", pdfRoute(200, "application/pdf"));
        // A file stands where the report's folder belongs.
        QFile blocking(m_downloads->filePath(QStringLiteral("TAVI Numerology")));
        // Opening for writing creates the empty file. A directory of the same name can then not be
        // made, so saving fails after a good download.
        QVERIFY(blocking.open(QIODevice::WriteOnly));
        blocking.close();
        QSignalSpy spy(m_actions.get(), &ReportActions::message);
        QString path = QStringLiteral("(not ended)");
        CHECKED(runPdf(QStringLiteral("Asha"), QDate(1987, 9, 5), path));
        QVERIFY(path.isEmpty());
        QCOMPARE(lastMessage(spy), QStringLiteral("Could not save the PDF."));
        QVERIFY(m_opened.isEmpty());
    }

    void noServiceAtAll()
    {
        // Port 1 on the loopback address normally has no listener, so the connection is refused.
        // The outcome must read the same as a service that does not answer in time.
        m_actions =
            std::make_unique<ReportActions>(*m_http, *m_i18n, QStringLiteral("http://127.0.0.1:1"));
        QSignalSpy spy(m_actions.get(), &ReportActions::message);
        QString path = QStringLiteral("(not ended)");
        CHECKED(runPdf(QStringLiteral("Asha"), QDate(1987, 9, 5), path));
        QVERIFY(path.isEmpty());
        QCOMPARE(lastMessage(spy),
                 QStringLiteral("Could not reach TAVI — check your internet connection."));
    }

    void blankNameAsksForAName()
    {
        QSignalSpy spy(m_actions.get(), &ReportActions::message);
        QString path = QStringLiteral("(not ended)");
        // Three spaces trim to nothing. The call still has to emit pdfFinished once with an empty
        // path, or a caller waiting for the end would hang.
        CHECKED(runPdf(QStringLiteral("   "), QDate(1987, 9, 5), path));
        QVERIFY(path.isEmpty());
        // The single entry also shows that no progress text came first: the name is checked before
        // anything is announced or sent.
        QCOMPARE(messages(spy), QStringList{QStringLiteral("Enter a name first.")});
        QCOMPARE(spy.at(0).at(1).toInt(), standardMessageMs);
        QVERIFY(m_service->requests().isEmpty());
    }

    void nonLatinNameAndOldYear()
    {
        m_service->setRoute("POST", "/numerology/pdf", pdfRoute(200, "application/pdf"));
        m_i18n->setLang(QStringLiteral("hi"));
        QString path;
        CHECKED(runPdf(QStringLiteral("आशा"), QDate(987, 9, 5), path));
        // The three dashes are the one after "numerology", the whole non-Latin name reduced to a
        // single dash, and the one before the date. The year 987 is not padded to four digits.
        QVERIFY(path.endsWith(QStringLiteral("/numerology---987-09-05.pdf")));
        QCOMPARE(m_service->requests().size(), 1);
        const auto& request = m_service->requests().at(0);
        QCOMPARE(request.header("cookie"), QByteArray("lang=hi"));
        // The body is decoded before comparing, so the test asks that the name survives the trip
        // rather than how its bytes are escaped.
        const QUrlQuery form(QString::fromUtf8(request.body));
        QCOMPARE(form.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded),
                 QStringLiteral("आशा"));
        QCOMPARE(form.queryItemValue(QStringLiteral("dob")), QStringLiteral("987-09-05"));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("spaces") << QStringLiteral("Asha Rani")
                                << QStringLiteral("numerology-Asha-Rani-1987-09-05.pdf");
        // Traced: the outer spaces go, the apostrophe becomes a dash, the run " -- " becomes one
        // dash, and the final dot becomes another. That gives "O-Neil-Jr-", and the dash before
        // the date makes the pair after "Jr".
        QTest::newRow("runs of symbols") << QStringLiteral(" O'Neil -- Jr. ")
                                         << QStringLiteral("numerology-O-Neil-Jr--1987-09-05.pdf");
        QTest::newRow("non-Latin")
            << QStringLiteral("आशा") << QStringLiteral("numerology---1987-09-05.pdf");
    }
    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(ReportActions::pdfFileName(name, QDate(1987, 9, 5)), file);
    }

    void httpsIsVerified()
    {
        const QString data = QStringLiteral(TEST_DATA_DIR);
        // Given a certificate and a key, the fake service answers over https; the check on base()
        // below makes sure of it, since plain http would prove nothing here.
        FakeFamilyService tls(data + QStringLiteral("/fake_service.crt"),
                              data + QStringLiteral("/fake_service.key"));
        tls.setRoute("POST", "/numerology/pdf", pdfRoute(200, "application/pdf"));
        m_actions = std::make_unique<ReportActions>(*m_http, *m_i18n, tls.base());
        m_actions->setFolder(m_downloads->path());
        m_actions->setOpener([](const QString&) { return true; });
        QVERIFY(tls.base().startsWith(QStringLiteral("https://")));
        // An untrusted certificate is a failed connection, never ignored.
        QSignalSpy spy(m_actions.get(), &ReportActions::message);
        QString path = QStringLiteral("(not ended)");
        CHECKED(runPdf(QStringLiteral("Asha"), QDate(1987, 9, 5), path));
        QVERIFY(path.isEmpty());
        QCOMPARE(lastMessage(spy),
                 QStringLiteral("Could not reach TAVI — check your internet connection."));
        // Trusting the test certificate makes the same request succeed.
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        // Kept before the change below, to be put back at the end. The default configuration
        // belongs to the whole process, so a leftover would let later tests trust the certificate
        // too.
        const QSslConfiguration before = config;
        config.addCaCertificates(data + QStringLiteral("/fake_service.crt"));
        QSslConfiguration::setDefaultConfiguration(config);
        // A fresh Http made after the default was changed, so that nothing set up under the former
        // trust is used again.
        Http trusting;
        m_actions = std::make_unique<ReportActions>(trusting, *m_i18n, tls.base());
        m_actions->setFolder(m_downloads->path());
        m_actions->setOpener([](const QString&) { return true; });
        // Called without CHECKED because control must reach the restoring line even if this fails.
        // `path` is still empty from the first run and fills only on success.
        runPdf(QStringLiteral("Asha"), QDate(1987, 9, 5), path);
        // The trust goes back whether or not the request ended in time.
        QSslConfiguration::setDefaultConfiguration(before);
        // A failure inside runPdf() did not end this function, so it is looked for before `path`
        // is judged.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!path.isEmpty());
    }

    // What counts is the end of the host name: "family.tavi.invalid:8443" has no service despite
    // its port, while "invalid.example.com" has one because "invalid" is only its first label.
    void whichBasesHaveNoService_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<bool>("none");
        QTest::newRow("the default") << QStringLiteral("https://tavi.invalid") << true;
        QTest::newRow("a port") << QStringLiteral("https://family.tavi.invalid:8443") << true;
        QTest::newRow("a real service") << QStringLiteral("https://tavi.example.com") << false;
        QTest::newRow("invalid only in a name")
            << QStringLiteral("https://invalid.example.com") << false;
        QTest::newRow("the fake service") << m_service->base() << false;
    }
    void whichBasesHaveNoService()
    {
        QFETCH(QString, base);
        QFETCH(bool, none);
        QCOMPARE(ReportActions::noService(base), none);
    }

    // A build without a service makes the report here at once, under the same name, and asks
    // nobody.
    void noServiceMakesTheReportHere()
    {
        m_actions = std::make_unique<ReportActions>(*m_http, *m_i18n,
                                                    QStringLiteral("https://tavi.invalid"));
        m_actions->setFolder(m_downloads->path());
        m_actions->setOpener([this](const QString& path) {
            m_opened.append(path);
            return true;
        });
        QList<std::pair<QString, QDate>> made;
        m_actions->setLocalMaker([&](const QString& name, const QDate& dob) {
            made.append({name, dob});
            // These bytes differ from pdfBytes, so the content of the saved file tells which
            // source it came from.
            return QByteArray("%PDF-1.4 made here");
        });
        QSignalSpy spy(m_actions.get(), &ReportActions::message);
        QString path;
        CHECKED(runPdf(QStringLiteral("Asha Rani"), QDate(1987, 9, 5), path));
        QVERIFY(
            path.endsWith(QStringLiteral("/TAVI Numerology/numerology-Asha-Rani-1987-09-05.pdf")));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("%PDF-1.4 made here"));
        QCOMPARE(made.size(), 1);
        QCOMPARE(made.at(0).second, QDate(1987, 9, 5));
        QCOMPARE(m_opened, QStringList{path});
        // Nothing is downloaded, so not even the progress text is shown.
        QVERIFY(spy.isEmpty());
        QVERIFY(m_service->requests().isEmpty());
    }

    // With a service, its request goes first, unchanged; whatever way it fails, its own message
    // offers the report made here, which then saves and opens like the service's.
    void serviceFailureOffersTheReportHere_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("message");
        const QString notMade = QStringLiteral("Could not make the PDF. Please try again.");
        const QString unreachable =
            QStringLiteral("Could not reach TAVI — check your internet connection.");
        QTest::newRow("500") << 500 << QByteArray("application/pdf") << 0 << notMade;
        QTest::newRow("200 but HTML") << 200 << QByteArray("text/html") << 0 << notMade;
        QTest::newRow("no answer within the limit")
            << 200 << QByteArray("application/pdf") << -1 << unreachable;
    }
    void serviceFailureOffersTheReportHere()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(int, delayMs);
        QFETCH(QString, message);
        m_service->setRoute("POST", "/numerology/pdf", pdfRoute(status, type, delayMs));
        QStringList made;
        m_actions->setLocalMaker([&](const QString& name, const QDate&) {
            made.append(name);
            return QByteArray("%PDF-1.4 made here");
        });
        QSignalSpy spy(m_actions.get(), &ReportActions::message);
        QString failed;
        CHECKED(runPdf(QStringLiteral("Asha Rani"), QDate(1987, 9, 5), failed));
        QVERIFY(failed.isEmpty());
        QCOMPARE(m_service->requests().size(), 1);
        QCOMPARE(m_service->requests().at(0).body, QByteArray("name=Asha%20Rani&dob=1987-09-05"));
        // The failure only makes the offer. The local maker must not run before
        // makeFailedReportHere() is called.
        QVERIFY(made.isEmpty());
        // The four arguments are the text, the time to show it, the label of the action and the id
        // that says which action was chosen.
        const QList<QVariant> last = spy.last();
        QCOMPARE(last.at(0).toString(), message);
        QCOMPARE(last.at(1).toInt(), ReportActions::actionMessageMs);
        QCOMPARE(last.at(2).toString(), QStringLiteral("Make it on this computer"));
        QCOMPARE(last.at(3).toString(), QLatin1String(ReportActions::localReportAction));

        // The spy inside runPdf() ended with that call, so the second outcome needs its own. The
        // count is checked without waiting: the local report is finished before
        // makeFailedReportHere() returns.
        QSignalSpy finished(m_actions.get(), &ReportActions::pdfFinished);
        m_actions->makeFailedReportHere();
        QCOMPARE(finished.size(), 1);
        const QString path = finished.at(0).at(0).toString();
        QVERIFY(
            path.endsWith(QStringLiteral("/TAVI Numerology/numerology-Asha-Rani-1987-09-05.pdf")));
        // The name and date of the failed request are remembered, so accepting the offer needs no
        // new input.
        QCOMPARE(made, QStringList{QStringLiteral("Asha Rani")});
        QCOMPARE(m_opened, QStringList{path});
        // The offer is taken once.
        m_actions->makeFailedReportHere();
        QCOMPARE(finished.size(), 1);
    }

    void reportThatCannotBeMadeHereSaysSo()
    {
        m_actions = std::make_unique<ReportActions>(*m_http, *m_i18n,
                                                    QStringLiteral("https://tavi.invalid"));
        m_actions->setFolder(m_downloads->path());
        // An empty byte array is how the maker says it could not make the report. It must not be
        // saved as an empty PDF.
        m_actions->setLocalMaker([](const QString&, const QDate&) { return QByteArray(); });
        QSignalSpy spy(m_actions.get(), &ReportActions::message);
        QString path;
        CHECKED(runPdf(QStringLiteral("Asha"), QDate(1987, 9, 5), path));
        QVERIFY(path.isEmpty());
        QCOMPARE(messages(spy),
                 QStringList{QStringLiteral("Could not make the PDF. Please try again.")});
        // Not even the "TAVI Numerology" folder may appear, so the result has to be checked before
        // the folder is made.
        QVERIFY(QDir(m_downloads->path()).isEmpty());
    }

    void shareHandsOverTheReading()
    {
        QSignalSpy spy(m_actions.get(), &ReportActions::shareRequested);
        m_actions->shareReading(QStringLiteral("Vira Budar"), QDate(1990, 8, 15));
        QCOMPARE(spy.count(), 1);
        const QStringList lines = spy.at(0).at(0).toString().split(u'\n');
        // The heading and the closing link are compared in full below; the six lines between them
        // are only counted. The heading writes the date day first, unlike the file names and the
        // form.
        QCOMPARE(lines.size(), 8);
        QCOMPARE(lines.at(0), QStringLiteral("Numerology reading — Vira Budar (15-08-1990)"));
        QCOMPARE(lines.at(7), QStringLiteral("Made with TAVI Numerology: ") + m_service->base() +
                                  QStringLiteral("/static/numerology/"));
        QCOMPARE(spy.at(0).at(1).toString(), QStringLiteral("Numerology reading"));
    }
};

QTEST_GUILESS_MAIN(TestReportActions)
#include "tst_report_actions.moc"
