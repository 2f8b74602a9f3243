/*
 * Checks how downloaded content files take the place of those built into the program. A download
 * counts only when the versions stored in Preferences and the file in the content folder agree, so
 * the tests vary both. The middle tests call the separate decisions directly: what a manifest asks
 * for, which names are allowed and which bodies are acceptable. The last ones run
 * TaviContentRefresher against a fake service, where a refresh fetches the manifest, then the
 * file, and only then replaces the copy and its version. Throughout, 429557 is the version this
 * build already has, and larger numbers are newer.
 */
#include "fake_family_service.h"
#include "services/http.h"
#include "services/tavi_content.h"
#include "store/preferences.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace numerology;
using numerology::testing::Answer;
using numerology::testing::FakeFamilyService;
using numerology::testing::FakeRoute;
using Json = nlohmann::ordered_json;

namespace {

// Reads the catalog compiled into the program as a Qt resource, to compare with the fallback. It
// gives an empty string if the resource cannot be opened; catalogSource() checks for that.
QString builtin()
{
    QFile f(QStringLiteral(":/assets/i18n.json"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestTaviContent : public QObject
{
    Q_OBJECT

private slots:
    // The download is used only if its stored version is above the build's and its file exists:
    // 429600 with a file passes, while 429557 equals the build's own version and falls back to the
    // built-in catalog.
    void catalogSource_data()
    {
        QTest::addColumn<QString>("versions");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("downloaded");
        // The null string means that the preference is not set at all, which differs from setting
        // it to an empty text.
        QTest::newRow("nothing stored") << QString() << false << false;
        QTest::newRow("newer and present")
            << QStringLiteral(R"({"i18n.json": 429600})") << true << true;
        QTest::newRow("same as this build")
            << QStringLiteral(R"({"i18n.json": 429557})") << true << false;
        QTest::newRow("newer but missing")
            << QStringLiteral(R"({"i18n.json": 429600})") << false << false;
        // One bad entry spoils the whole record: the number for i18n.json is fine, yet the
        // built-in catalog is used.
        QTest::newRow("malformed versions")
            << QStringLiteral(R"({"i18n.json": 429600, "x": "new"})") << true << false;
        // A bare number parses as JSON but is not an object of names and versions, so it is
        // treated as no record.
        QTest::newRow("versions not JSON") << QStringLiteral("429600") << true << false;
    }
    void catalogSource()
    {
        QFETCH(QString, versions);
        QFETCH(bool, fileThere);
        QFETCH(bool, downloaded);
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("p.json")));
        if (!versions.isNull())
            prefs.setText(QStringLiteral("tavi.content.versions"), versions);
        const QString content = dir.filePath(QStringLiteral("tavi_content"));
        const QByteArray text = R"({"hi": {"Reading": "नया"}})";
        if (fileThere) {
            QDir().mkpath(content);
            QFile f(content + QStringLiteral("/i18n.json"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is closed, and so flushed, at the end of this block, before taviContent()
            // reads it.
            f.write(text);
        }
        const QString result = taviContent(prefs, content);
        QCOMPARE(result, downloaded ? QString::fromUtf8(text) : builtin());
        // The path has to name the same source as the text above, since the two functions answer
        // the same question separately.
        QCOMPARE(taviContentPath(prefs, content), downloaded
                                                      ? content + QStringLiteral("/i18n.json")
                                                      : QStringLiteral(":/assets/i18n.json"));
        // Without this, a missing resource would make the fallback rows compare one empty string
        // with another and pass.
        QVERIFY(!builtin().isEmpty());
    }

    // A file is wanted when its "v" is above both the build's version and the stored one. With
    // nothing stored, 429557 brings no download and 429600 does; once 429600 is stored, the same
    // manifest brings none. A file unknown to the build, such as x.json, is wanted as well.
    void toFetch_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("same as the build")
            << QByteArray(R"({"files": {"i18n.json": {"v": 429557}}})") << QString()
            << QStringList{};
        QTest::newRow("newer")
            << QByteArray(R"({"files": {"i18n.json": {"v": 429600}, "x.json": {"v": 430000}}})")
            << QString() << QStringList{QStringLiteral("i18n.json"), QStringLiteral("x.json")};
        QTest::newRow("already stored") << QByteArray(R"({"files": {"i18n.json": {"v": 429600}}})")
                                        << QStringLiteral("429600") << QStringList{};
        // The version is new enough, but min_build asks for a later build than this one, so the
        // file is left alone.
        QTest::newRow("needs a later build")
            << QByteArray(R"({"files": {"i18n.json": {"v": 429600, "min_build": 500000}}})")
            << QString() << QStringList{};
        QTest::newRow("entries that are not objects are skipped")
            << QByteArray(R"({"files": {"a": 5, "i18n.json": {"v": 429600}}})") << QString()
            << QStringList{QStringLiteral("i18n.json")};
        // A "files" of the wrong type gives an empty list and does not throw.
        QTest::newRow("files not an object")
            << QByteArray(R"({"files": []})") << QString() << QStringList{};
    }
    void toFetch()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(QString, stored);
        QFETCH(QStringList, names);
        std::map<QString, qint64> versions;
        if (!stored.isEmpty())
            versions[QStringLiteral("i18n.json")] = stored.toLongLong();
        QCOMPARE(tavi_content::taviContentToFetch(Json::parse(manifest.toStdString()), versions),
                 names);
    }

    // The name comes from the manifest and becomes a file name in the content folder, so
    // separators, colons and a leading dot are refused. Two dots inside a name are harmless
    // without a separator. The length limit is tested on both sides: 100 passes, 101 does not.
    void plainFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("the catalog") << QStringLiteral("i18n.json") << true;
        QTest::newRow("dashes and underscores") << QStringLiteral("help-topics_2.json") << true;
        QTest::newRow("dots inside") << QStringLiteral("a..b") << true;
        QTest::newRow("100 characters") << QString(100, u'a') << true;
        QTest::newRow("101 characters") << QString(101, u'a') << false;
        QTest::newRow("leading dot") << QStringLiteral(".i18n.json") << false;
        QTest::newRow("colon") << QStringLiteral("i18n.json:x") << false;
        QTest::newRow("slash") << QStringLiteral("i18n/x.json") << false;
        QTest::newRow("backslash") << QStringLiteral("i18n\\x.json") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void plainFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(tavi_content::isPlainFileName(name), plain);
        // The version is above the build's, so only the name can keep the file out of the list.
        const Json manifest = {{"files", {{name.toStdString(), {{"v", 429600}}}}}};
        QCOMPARE(tavi_content::taviContentToFetch(manifest, {}),
                 plain ? QStringList{name} : QStringList{});
    }

    // The catalog has to be an object of languages, each an object of texts, where a number or
    // null may stand for a text but true, an array or an object may not. Files with other names
    // need only be valid JSON.
    void kinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("kept");
        const QString catalog = QStringLiteral("i18n.json");
        const QString other = QStringLiteral("extra.json");
        QTest::newRow("catalog") << catalog << QByteArray(R"({"hi": {"Reading": "x"}})") << true;
        QTest::newRow("catalog of no language") << catalog << QByteArray("{}") << true;
        QTest::newRow("catalog: a number and a null as texts")
            << catalog << QByteArray(R"({"hi": {"Count": 5, "Later": null}})") << true;
        QTest::newRow("catalog: an array") << catalog << QByteArray(R"([{"hi": {}}])") << false;
        QTest::newRow("catalog: a language that is a text")
            << catalog << QByteArray(R"({"hi": "x"})") << false;
        QTest::newRow("catalog: a text that is an object")
            << catalog << QByteArray(R"({"hi": {"Reading": {"x": "y"}}})") << false;
        QTest::newRow("catalog: a text that is an array")
            << catalog << QByteArray(R"({"hi": {"Reading": ["x"]}})") << false;
        QTest::newRow("catalog: a text that is true")
            << catalog << QByteArray(R"({"hi": {"Reading": true}})") << false;
        QTest::newRow("catalog: not JSON") << catalog << QByteArray("<html></html>") << false;
        // The byte c3 opens a two-byte UTF-8 sequence and 28 cannot continue it, so the body is
        // refused although its structure is that of a catalog.
        QTest::newRow("catalog: not UTF-8")
            << catalog << QByteArray("{\"hi\": {\"R\": \"\xc3\x28\"}}") << false;
        QTest::newRow("other file: any JSON") << other << QByteArray("[1, 2]") << true;
        QTest::newRow("other file: not JSON") << other << QByteArray("<html></html>") << false;
    }
    void kinds()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, body);
        QFETCH(bool, kept);
        QCOMPARE(tavi_content::isOfItsKind(name, body), kept);
    }

    // An entry that is not an object is skipped, but a version given as text throws. Callers have
    // to catch it; manifestFaults() shows that the refresher then reports 0.
    void versionThatIsNotANumber()
    {
        QVERIFY_THROWS_EXCEPTION(
            std::exception, tavi_content::taviContentToFetch(
                                Json::parse(R"({"files": {"i18n.json": {"v": "429600"}}})"), {}));
    }

    void refresh_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Added to the real body size to get the "bytes" the manifest announces: 1 promises one
        // byte more than is sent, as if the download had been cut short.
        QTest::addColumn<int>("bytesDelta");
        QTest::addColumn<bool>("stored");
        const QByteArray catalog = R"({"hi": {"Reading": "नया"}})";
        QTest::newRow("good file") << 200 << catalog << 0 << true;
        QTest::newRow("one byte short") << 200 << catalog << 1 << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>not json</html>") << 0 << false;
        QTest::newRow("not UTF-8") << 200 << QByteArray("{\"hi\": \"\xff\"}") << 0 << false;
        QTest::newRow("JSON but not a catalog")
            << 200 << QByteArray(R"({"hi": ["Reading", "x"]})") << 0 << false;
        QTest::newRow("500") << 500 << catalog << 0 << false;
    }
    void refresh()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, bytesDelta);
        QFETCH(bool, stored);
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("p.json")));
        FakeFamilyService service;
        Http http;
        const QString content = dir.filePath(QStringLiteral("tavi_content"));
        // An older good copy is already in place.
        QDir().mkpath(content);
        {
            QFile old(content + QStringLiteral("/i18n.json"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write(R"({"hi": {}})");
        }
        // 429580 lies between the build's 429557 and the offered 429600, so the old copy is in use
        // and still due for replacement. A failed refresh must leave both it and this number as
        // they were.
        tavi_content::_saveVersions(prefs, {{QStringLiteral("i18n.json"), 429580}});
        FakeRoute manifest;
        // "path" differs from the name on purpose: the file is fetched from there, below the
        // manifest's folder, but stored as i18n.json.
        manifest.body =
            R"({"files": {"i18n.json": {"path": "i18n/v2.json", "v": 429600, "bytes": )" +
            QByteArray::number(body.size() + bytesDelta) + "}}}";
        service.setRoute("GET", "/static/app-content/numerology/manifest.json", manifest);
        FakeRoute file;
        file.status = status;
        file.body = body;
        service.setRoute("GET", "/static/app-content/numerology/i18n/v2.json", file);
        TaviContentRefresher refresher(prefs, http, service.base(), content);
        Answer<int> count, second;
        refresher.refreshTaviContent(count.receiver());
        // The second call comes while the first is still running and must join it. Both get the
        // same count, and the service sees two requests in all: one for the manifest and one for
        // the file.
        refresher.refreshTaviContent(second.receiver());
        WAIT_FOR(count.arrived() && second.arrived(), "both callers of one refresh to be answered");
        QCOMPARE(*count, stored ? 1 : 0);
        QCOMPARE(*second, *count);
        QCOMPARE(service.requests().size(), 2);
        const auto versions = tavi_content::_versions(prefs);
        // The version moves only together with the file checked below. A new number beside the old
        // file would stop the right one from being fetched again.
        QCOMPARE(versions.at(QStringLiteral("i18n.json")), stored ? 429600 : 429580);
        QFile now(content + QStringLiteral("/i18n.json"));
        QVERIFY(now.open(QIODevice::ReadOnly));
        QCOMPARE(now.readAll(), stored ? body : QByteArray(R"({"hi": {}})"));
        // Only a successful refresh is held to leaving no .part file behind; for the failed rows
        // this asserts nothing.
        QVERIFY(!QFile::exists(content + QStringLiteral("/i18n.json.part")) || !stored);
        // Read back through the public function: the new body is served exactly when it was
        // stored. In the failed rows the older copy is served instead.
        QCOMPARE(taviContent(prefs, content) == QString::fromUtf8(body), stored);
    }

    // The faults lie in the manifest itself: a bad status, broken JSON, a version of the wrong
    // type, and valid JSON of the wrong shape. A refresh must still answer its caller in each
    // case.
    void manifestFaults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("{}");
        QTest::newRow("not JSON") << 200 << QByteArray("{files");
        QTest::newRow("v is text")
            << 200 << QByteArray(R"({"files": {"i18n.json": {"v": "x", "bytes": 2}}})");
        QTest::newRow("an array") << 200 << QByteArray("[]");
    }
    void manifestFaults()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("p.json")));
        FakeFamilyService service;
        Http http;
        FakeRoute manifest;
        manifest.status = status;
        manifest.body = body;
        service.setRoute("GET", "/static/app-content/numerology/manifest.json", manifest);
        TaviContentRefresher refresher(prefs, http, service.base(),
                                       dir.filePath(QStringLiteral("c")));
        Answer<int> count;
        refresher.refreshTaviContent(count.receiver());
        WAIT_FOR(count.arrived(), "the content refresh to end");
        QCOMPARE(*count, 0);
        // The manifest was the only request, so no file was asked for on the strength of a bad
        // one.
        QCOMPARE(service.requests().size(), 1);
        // Not even an empty record may be written, so the next start sees the same state as before
        // the refresh.
        QVERIFY(!prefs.contains(QStringLiteral("tavi.content.versions")));
    }

    void versionsRoundTrip()
    {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("p.json")));
        // Preferences without a record give an empty map, not an error, which is the state on a
        // first start.
        QVERIFY(tavi_content::_versions(prefs).empty());
        // Two entries show that the whole map is stored, including a file other than the catalog
        // and a number far below the build's.
        tavi_content::_saveVersions(
            prefs, {{QStringLiteral("i18n.json"), 429700}, {QStringLiteral("apps.json"), 1}});
        const auto v = tavi_content::_versions(prefs);
        QCOMPARE(v.size(), std::size_t(2));
        QCOMPARE(v.at(QStringLiteral("i18n.json")), 429700);
        QVERIFY(tavi_content::_dir().endsWith(QStringLiteral("/tavi_content")));
    }
};

// A QCoreApplication is enough: the refresher needs an event loop for its requests but no window.
QTEST_GUILESS_MAIN(TestTaviContent)
#include "tst_tavi_content.moc"
