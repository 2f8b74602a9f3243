// The family service's answers written as an attacker would write them: each one is refused,
// nothing is written outside the app's own folders, and no answer is read past its cap.

#include "fake_family_service.h"
#include "i18n/i18n.h"
#include "services/http.h"
#include "services/report_actions.h"
#include "services/tavi_content.h"
#include "services/tavi_help.h"
#include "services/tavi_registry.h"
#include "store/preferences.h"
#include "wait_for.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace numerology;
using numerology::testing::Answer;
using numerology::testing::FakeConnection;
using numerology::testing::FakeFamilyService;
using numerology::testing::FakeRoute;
using Json = nlohmann::ordered_json;

namespace {

// The tests build both the fake service's routes and the expected request paths from this prefix,
// so the two cannot drift apart.
const QByteArray contentBase = "/static/app-content/numerology/";
// A small catalog of 24 bytes. The manifests below announce its size through catalogBody.size(),
// so name, version and length agree and a refusal has one cause left.
const QByteArray catalogBody = R"({"hi": {"Reading": "x"}})";

// Every file under a folder, hidden ones too, by path relative to it.
QStringList filesUnder(const QString& root)
{
    QStringList out;
    // Hidden and System widen the listing beyond ordinary files, so a stray ".hidden" would show
    // up. Folders themselves are not listed, and a root that does not exist gives an empty list.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(root).relativeFilePath(it.next()));
    // The iterator promises no order; sorting lets the result be compared with a fixed list.
    out.sort();
    return out;
}

// Grows a body to an exact size with trailing spaces, which JSON allows after a value, so an
// oversized answer still parses and size alone can be the reason to refuse it. The size must be at
// least the text's own: a smaller one adds nothing and cuts nothing.
QByteArray padded(const QByteArray& json, qint64 size)
{
    return json + QByteArray(size - json.size(), ' ');
}

// Builds a route around a body and its content type. Callers that need slow or unannounced sending
// change the returned route before they register it.
FakeRoute answer(const QByteArray& body, const QByteArray& type = "application/json")
{
    FakeRoute r;
    r.body = body;
    r.headers.append({"Content-Type", type});
    return r;
}

enum class Route { Registry, Manifest, ContentFile, HelpTopics, HelpAnswer, Pdf };
// How the body relates to the limit: exactly on it, twice it with a length header, twice it
// without one, or, for a content file, a manifest entry that already announces too much.
enum class Size { AtTheCap, AnnouncedPast, StreamedPast, EntryPastTheCap };

} // namespace

// The test columns carry these enums through Qt's meta-type system. The macro specializes a Qt
// template, so it stands outside the anonymous namespace.
Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Size)

class TestHostileAnswers : public QObject
{
    Q_OBJECT

private slots:
    // A manifest names its files; a name that is not a plain file name is skipped like a failed
    // file, whatever it points at, and the good file after it is still stored.
    void manifestNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << QStringLiteral("../x");
        QTest::newRow("parent, twice") << QStringLiteral("../../x.json");
        // The temporary folder does not exist yet while rows are built, so {root} is a placeholder
        // that the test replaces with the real path.
        QTest::newRow("absolute") << QStringLiteral("{root}/abs");
        QTest::newRow("sub-folder") << QStringLiteral("a/b");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
        QTest::newRow("parent by backslash") << QStringLiteral("..\\x");
        QTest::newRow("drive and backslash") << QStringLiteral("C:\\x");
        QTest::newRow("drive-relative") << QStringLiteral("C:x");
        QTest::newRow("hidden") << QStringLiteral(".hidden");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("dot dot") << QStringLiteral("..");
        QTest::newRow("empty") << QString();
        // A QString carries its length, so the zero character survives into the manifest. Code
        // that read the name as a C string would stop at "x.json" and see a plain name.
        QTest::newRow("NUL inside") << QStringLiteral("x.json") + QChar(0) + QStringLiteral("y");
        QTest::newRow("space") << QStringLiteral("my file.json");
        QTest::newRow("letter outside ASCII") << QStringLiteral("कैटलॉग.json");
    }
    void manifestNames()
    {
        QFETCH(QString, name);
        QTemporaryDir root;
        name.replace(QStringLiteral("{root}"), root.path());
        // The preferences (and their lock) live apart, so the root holds the content alone.
        QTemporaryDir elsewhere;
        Preferences prefs(elsewhere.filePath(QStringLiteral("prefs.json")));
        // Two levels below the root on purpose: "../x" would land in data/ and "../../x.json" in
        // the root itself, both still inside the tree that filesUnder lists at the end.
        const QString content = root.filePath(QStringLiteral("data/tavi_content"));
        FakeFamilyService service;
        // The JSON type keeps insertion order, so the refused name is written before i18n.json,
        // and storing the second shows that the first did not end the refresh.
        Json manifest;
        manifest["files"][name.toStdString()] = {
            {"path", "evil.json"}, {"v", 429600}, {"bytes", catalogBody.size()}};
        manifest["files"]["i18n.json"] = {
            {"path", "i18n.json"}, {"v", 429600}, {"bytes", catalogBody.size()}};
        service.setRoute("GET", contentBase + "manifest.json",
                         answer(QByteArray::fromStdString(manifest.dump())));
        // The refused entry's path is served with a valid body. Were the client to ask for it, the
        // fetch would succeed and the checks below would notice.
        service.setRoute("GET", contentBase + "evil.json", answer(catalogBody));
        service.setRoute("GET", contentBase + "i18n.json", answer(catalogBody));

        Http http;
        TaviContentRefresher refresher(prefs, http, service.base(), content);
        Answer<int> stored;
        refresher.refreshTaviContent(stored.receiver());
        WAIT_FOR(stored.arrived(), "the content refresh to end");
        QVERIFY(prefs.sync());

        // One file counted, one version recorded and one file on disk: the three are checked apart
        // because a refused name could leak into one of them without the others.
        QCOMPARE(*stored, 1);
        for (const auto& request : service.requests())
            QVERIFY2(request.path != contentBase + "evil.json", "the refused file was fetched");
        const auto versions = tavi_content::_versions(prefs);
        QCOMPARE(versions.size(), std::size_t(1));
        QCOMPARE(versions.at(QStringLiteral("i18n.json")), 429600);
        QCOMPARE(filesUnder(root.path()),
                 QStringList{QStringLiteral("data/tavi_content/i18n.json")});
    }

    // One answer per route, exactly at its cap and past it: past the cap the request fails as
    // that route's failures do, and the answer is cut off rather than read to its end.
    void oversized_data()
    {
        QTest::addColumn<Route>("route");
        QTest::addColumn<Size>("size");
        const std::pair<const char*, Route> routes[] = {
            {"registry", Route::Registry},        {"manifest", Route::Manifest},
            {"content file", Route::ContentFile}, {"help topics", Route::HelpTopics},
            {"help answer", Route::HelpAnswer},   {"PDF", Route::Pdf}};
        const std::pair<const char*, Size> sizes[] = {
            {"at the cap", Size::AtTheCap},
            {"announced past the cap", Size::AnnouncedPast},
            {"streamed past the cap without a length", Size::StreamedPast}};
        // Six routes by three sizes give 18 rows; the extra row below applies to content files
        // alone, since they have a manifest entry that states their size in advance.
        for (const auto& [routeName, route] : routes) {
            for (const auto& [sizeName, size] : sizes)
                QTest::addRow("%s, %s", routeName, sizeName) << route << size;
        }
        QTest::newRow("content file, entry announcing more than the cap")
            << Route::ContentFile << Size::EntryPastTheCap;
    }
    void oversized()
    {
        QFETCH(Route, route);
        QFETCH(Size, size);
        QTemporaryDir root;
        Preferences prefs(root.filePath(QStringLiteral("prefs.json")));
        const QString content = root.filePath(QStringLiteral("tavi_content"));
        const QString downloads = root.filePath(QStringLiteral("Downloads"));
        FakeFamilyService service;
        Http http;

        // The limit this row tests. The lambda declares no return type, so its returns must agree
        // on one, hence the explicit qint64 values.
        const qint64 cap = [&] {
            switch (route) {
            case Route::Registry:
                return TaviRegistry::maxBytes;
            case Route::Manifest:
                return tavi_content::manifestMaxBytes;
            case Route::ContentFile:
                // A content file is also held to the size its manifest entry announces. The
                // oversized rows use that tighter limit: 1000 bytes announced, 2000 sent. The row
                // at the cap uses the general maximum.
                return size == Size::AtTheCap ? tavi_content::fileMaxBytes : qint64(1000);
            case Route::HelpTopics:
                return TaviHelp::topicsMaxBytes;
            case Route::HelpAnswer:
                return TaviHelp::postMaxBytes;
            case Route::Pdf:
                return ReportActions::pdfMaxBytes;
            }
            return qint64(0);
        }();
        const qint64 length = size == Size::AtTheCap ? cap : 2 * cap;
        // A minimal answer that its route accepts, before padding. The return type is spelled out
        // because the branches return both literals and a built QByteArray.
        const QByteArray good = [&]() -> QByteArray {
            switch (route) {
            case Route::Registry:
                return R"({"apps": [{"id": "numerology", "name": "N", "scheme": "s", "package": "p"},)"
                       R"( {"id": "vastu", "name": "V", "scheme": "s", "package": "p"}]})";
            case Route::Manifest:
                return R"({"files": {"i18n.json": {"path": "i18n.json", "v": 429600, "bytes": )" +
                       QByteArray::number(catalogBody.size()) + "}}}";
            case Route::ContentFile:
                return catalogBody;
            case Route::HelpTopics:
                return R"({"topics": [{"id": "big", "title": "Big"}]})";
            case Route::HelpAnswer:
                return R"({"answer": "Yes."})";
            case Route::Pdf:
                return "%PDF-1.4\n";
            }
            return {};
        }();
        FakeRoute big = answer(padded(good, length),
                               route == Route::Pdf ? "application/pdf" : "application/json");
        // Without a length header the client cannot know the size beforehand and has to count
        // bytes as they arrive.
        big.sendLength = size != Size::StreamedPast;
        // Slow enough that the client has taken past its cap long before the last piece.
        if (size != Size::AtTheCap) {
            // A sixteenth of the limit per piece makes about 32 pieces for a body of twice the
            // limit. With a cap of 1000 a piece is 62 bytes: 16 pieces make 992, and the 17th
            // passes the cap with nearly half still to come.
            big.dripBytes = int(cap / 16);
            big.dripMs = 50;
        }
        const QByteArray path = [&]() -> QByteArray {
            switch (route) {
            case Route::Registry:
                return "/static/tavi-apps.json";
            case Route::Manifest:
                return contentBase + "manifest.json";
            case Route::ContentFile:
                return contentBase + "i18n.json";
            case Route::HelpTopics:
                return "/api/v1/help/app/numerology";
            case Route::HelpAnswer:
                return "/api/v1/help/ask";
            case Route::Pdf:
                return "/numerology/pdf";
            }
            return {};
        }();
        service.setRoute(route == Route::HelpAnswer || route == Route::Pdf ? "POST" : "GET", path,
                         big);
        // An accepted manifest leads on to its file, so that file is served at normal size and the
        // result depends on the manifest's length alone.
        if (route == Route::Manifest) {
            service.setRoute("GET", contentBase + "i18n.json", answer(catalogBody));
        } else if (route == Route::ContentFile) {
            // The size written in the manifest: one byte over the maximum for the entry row, the
            // true length at the cap, and otherwise the 1000 bytes that the 2000-byte body then
            // exceeds.
            const qint64 announced = size == Size::EntryPastTheCap ? tavi_content::fileMaxBytes + 1
                                     : size == Size::AtTheCap      ? length
                                                                   : cap;
            service.setRoute(
                "GET", contentBase + "manifest.json",
                answer(R"({"files": {"i18n.json": {"path": "i18n.json", "v": 429600, "bytes": )" +
                       QByteArray::number(announced) + "}}}"));
        }
        // The single expected outcome; each case below derives its expected values from it.
        const bool taken = size == Size::AtTheCap;

        switch (route) {
        case Route::Registry: {
            TaviRegistry registry(prefs, http, service.base());
            Answer<bool> ok;
            registry.refreshTaviRegistry(ok.receiver());
            WAIT_FOR(ok.arrived(), "the registry refresh to end");
            QCOMPARE(*ok, taken);
            // A refused answer must leave the registry as it started: version 0, the built-in apps
            // and nothing cached in the preferences. The accepted one holds two apps.
            QCOMPARE(registry.version(), taken ? 1 : 0);
            QCOMPARE(registry.taviApps().size(), taken ? 2 : builtinTaviApps().size());
            QCOMPARE(prefs.contains(QLatin1String(TaviRegistry::cacheKey)), taken);
            break;
        }
        case Route::Manifest:
        case Route::ContentFile: {
            TaviContentRefresher refresher(prefs, http, service.base(), content);
            Answer<int> stored;
            refresher.refreshTaviContent(stored.receiver());
            WAIT_FOR(stored.arrived(), "the content refresh to end");
            QCOMPARE(*stored, taken ? 1 : 0);
            // A version recorded without its file would describe content that is not there, so the
            // record and the folder are checked together. The folder check also catches a partial
            // file left behind.
            QCOMPARE(tavi_content::_versions(prefs).count(QStringLiteral("i18n.json")),
                     std::size_t(taken ? 1 : 0));
            QCOMPARE(filesUnder(content),
                     taken ? QStringList{QStringLiteral("i18n.json")} : QStringList{});
            // The one request is the manifest's own, so the file was refused on its announced size
            // before being asked for.
            if (size == Size::EntryPastTheCap)
                QCOMPARE(service.requests().size(), 1);
            break;
        }
        case Route::HelpTopics: {
            TaviHelp help(prefs, http, service.base());
            // Two layers: arrived() says the callback ran, and the optional inside is empty when
            // the refresh failed.
            Answer<std::optional<Json>> topics;
            help.taviHelpRefresh(topics.receiver());
            WAIT_FOR(topics.arrived(), "the help topics refresh to end");
            QCOMPARE(topics->has_value(), taken);
            QCOMPARE(prefs.contains(QLatin1String(TaviHelp::topicsKey)), taken);
            break;
        }
        case Route::HelpAnswer: {
            TaviHelp help(prefs, http, service.base());
            Answer<std::optional<Json>> reply;
            help.post(QStringLiteral("ask"), Json{{"question", "q"}}, reply.receiver());
            WAIT_FOR(reply.arrived(), "the help service's answer");
            QCOMPARE(reply->has_value(), taken);
            break;
        }
        case Route::Pdf: {
            I18n i18n;
            ReportActions actions(http, i18n, service.base());
            actions.setFolder(downloads);
            // Stands in for opening the saved file, so the test starts no viewer, and reports
            // success.
            actions.setOpener([](const QString&) { return true; });
            // Both spies are attached before the download starts, so a signal sent early is still
            // recorded.
            QSignalSpy messages(&actions, &ReportActions::message);
            QSignalSpy finished(&actions, &ReportActions::pdfFinished);
            actions.downloadReportPdf(QStringLiteral("Asha"), QDate(1987, 9, 5));
            WAIT_FOR(!finished.isEmpty(), "the PDF download to end");
            // The finished signal carries the saved path, which is empty on failure.
            const QString saved = finished.at(0).at(0).toString();
            QCOMPARE(!saved.isEmpty(), taken);
            if (taken) {
                // The saved file has the full padded length, so an answer exactly at the limit is
                // kept whole.
                QCOMPARE(QFileInfo(saved).size(), cap);
            } else {
                QVERIFY(!messages.isEmpty());
                QCOMPARE(messages.last().at(0).toString(),
                         QStringLiteral("Could not reach TAVI — check your internet connection."));
                QCOMPARE(filesUnder(downloads), QStringList{});
            }
            break;
        }
        }

        // Connections are judged once no request is open, so that each one's outcome is settled.
        WAIT_FOR(http.inFlight() == 0, "every request to end");
        // The entry row is left out because its file is never requested, so there would be no
        // connection to find.
        if (!taken && size != Size::EntryPastTheCap) {
            // The client hung up while the answer was still coming.
            bool asked = false;
            for (const FakeConnection& c : service.connections()) {
                // The target may carry a query, so only the part before "?" is compared. Others,
                // such as the manifest fetched ahead of a content file, are answered in full and
                // skipped.
                if (c.target.split('?').value(0) != path)
                    continue;
                asked = true;
                QVERIFY2(!c.answeredWhole, "the oversized answer was read to its end");
            }
            // Without this, a run in which no connection matched the path would pass the loop
            // unchecked.
            QVERIFY(asked);
        }
    }
};

// The guiless main runs on a QCoreApplication, which gives the network code its event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestHostileAnswers)
#include "tst_hostile_answers.moc"
