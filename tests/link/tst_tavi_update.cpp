/*
 * Takes an update through its whole course on local fake services: a registry entry becomes an
 * offer, the package is downloaded, its signature checked, its files unpacked, and a script copies
 * them over the app once that has exited. init() builds new preferences, registry, notifier and
 * updater before each test, while the temporary folder and the signing keys last for the whole
 * run. The updater is built with the public half of those keys, so packages signed with them pass
 * and those signed with a fresh Keys fail. Tests that need their own registry must rebuild the
 * updater after replacing it.
 */
#include "fake_family_service.h"
#include "http.h"
#include "notifier.h"
#include "preferences.h"
#include "tavi_apps.h"
#include "tavi_content.h"
#include "tavi_update.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

using namespace numerology;
using numerology::testing::FakeFamilyService;
using numerology::testing::FakeRoute;
using Json = nlohmann::ordered_json;

namespace {

// One item of a test archive. A name that ends in a slash makes a folder and its data is ignored;
// for a link, data holds the target instead of content.
struct Entry
{
    QByteArray name;
    QByteArray data;
    bool link = false;
};

/// A real zip archive of the given entries.
QByteArray makeZip(const QList<Entry>& entries)
{
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    // The archive is written into this fixed block of 1 MiB, so test packages have to stay below
    // that. libarchive keeps the number of bytes written in used.
    std::vector<char> buffer(1 << 20);
    size_t used = 0;
    archive_write_open_memory(a, buffer.data(), buffer.size(), &used);
    for (const Entry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.constData());
        if (e.link) {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, e.data.constData());
            archive_entry_set_perm(entry, 0777);
            archive_write_header(a, entry);
        } else if (e.name.endsWith('/')) {
            archive_entry_set_filetype(entry, AE_IFDIR);
            archive_entry_set_perm(entry, 0755);
            archive_write_header(a, entry);
        } else {
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            // The size has to be set before the header is written, because the header is where
            // libarchive takes it from.
            archive_entry_set_size(entry, e.data.size());
            archive_write_header(a, entry);
            archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        }
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory and brings used to its final value, so the result
    // can be copied out only after this.
    archive_write_close(a);
    archive_write_free(a);
    return QByteArray(buffer.data(), qsizetype(used));
}

// Each object makes a new random pair, so a temporary Keys() acts as a signer the updater doesn't
// know. Both keys are kept as raw bytes; callers encode the public one in base64 where it is
// handed over.
struct Keys
{
    QByteArray publicKey;
    QByteArray secretKey;

    Keys()
    {
        unsigned char pk[crypto_sign_PUBLICKEYBYTES];
        unsigned char sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        publicKey = QByteArray(reinterpret_cast<char*>(pk), sizeof pk);
        secretKey = QByteArray(reinterpret_cast<char*>(sk), sizeof sk);
    }
    // Signs the whole content and returns the signature apart from it, in base64 as the registry's
    // "sig" field carries it. The 64 raw bytes become 88 characters.
    QByteArray sign(const QByteArray& bytes) const
    {
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(
            sig, nullptr, reinterpret_cast<const unsigned char*>(bytes.constData()),
            quint64(bytes.size()), reinterpret_cast<const unsigned char*>(secretKey.constData()));
        return QByteArray(reinterpret_cast<char*>(sig), sizeof sig).toBase64();
    }
};

// Fills the entries of both platforms, so the offer under test is the same whichever system runs
// it.
TaviApp appWith(const Json& entry)
{
    TaviApp app = builtinTaviApps().at(3);
    app.linuxRelease = entry;
    app.windows = entry;
    return app;
}

// Creates missing parent folders, so names such as "lib/x" work. A failed QVERIFY marks the test
// as failed but returns from this helper only, not from the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing file reads as empty, so comparing with the expected content also proves that the file
// exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestTaviUpdate : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    Keys m_keys;
    // Members are destroyed in reverse order: the updater goes before the notifier, registry, http
    // and preferences it was built on. Keep that order when adding one.
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<Http> m_http;
    std::unique_ptr<TaviRegistry> m_registry;
    std::unique_ptr<Notifier> m_notifier;
    std::unique_ptr<TaviUpdater> m_updater;
    std::unique_ptr<QTemporaryDir> m_updates;

    // Call it again after replacing m_registry, since the updater is tied to the registry it was
    // given. It also starts a new, empty updates folder and deletes the old one, so packages must
    // be written after this call.
    void makeUpdater(const QByteArray& publicKey)
    {
        m_updater =
            std::make_unique<TaviUpdater>(*m_prefs, *m_registry, *m_notifier, publicKey.toBase64());
        m_updates = std::make_unique<QTemporaryDir>();
        m_updater->setUpdatesFolder(m_updates->path());
    }

    // Turns the updater's callback into a return value of path and error, running the event loop
    // until it arrives. After 15 seconds without an answer both are empty, which a real failure
    // never is in these tests: it comes with an error text.
    std::pair<QString, QString> download(const TaviUpdate& u)
    {
        std::optional<std::pair<QString, QString>> result;
        m_updater->download(u, {},
                            [&](const QString& p, const QString& e) { result = std::pair(p, e); });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 15000))
            return {};
        return *result;
    }

private slots:
    // sodium_init gives 0 the first time and 1 if the library is already set up; only a negative
    // result is a failure.
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    // A stored record is outside data: numbers no build can be are read as no build.
    void readyRecordBuildNumbers_data()
    {
        QTest::addColumn<QString>("build");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("whole") << QStringLiteral("429700") << qint64(429700);
        // The fraction is cut off, not rounded up.
        QTest::newRow("fraction") << QStringLiteral("429700.9") << qint64(429700);
        // Far above the largest signed 64-bit number, about 9.22e18, so it can't be converted.
        QTest::newRow("too large a float") << QStringLiteral("4.296e27") << qint64(0);
        // This is 2^64 - 1: it fits an unsigned 64-bit number but not a signed one, and must not
        // wrap round to -1.
        QTest::newRow("beyond 64 bits") << QStringLiteral("18446744073709551615") << qint64(0);
        QTest::newRow("text") << QStringLiteral("\"429700\"") << qint64(0);
    }
    void readyRecordBuildNumbers()
    {
        QFETCH(QString, build);
        QFETCH(qint64, expected);
        // The value is put in unquoted, so each row decides its JSON type itself. A bad number
        // gives build 0 but doesn't reject the record: the path is still read.
        const auto record = parseReadyRecord(QStringLiteral("{\"build\": ") + build +
                                             QStringLiteral(", \"path\": \"/p.zip\"}"));
        QVERIFY(record);
        QCOMPARE(record->build, expected);
        QCOMPARE(record->path, QStringLiteral("/p.zip"));
    }

    // Qt Test runs this before each test function and each data row.
    void init()
    {
        // Must come before the new Preferences is made on the same path, or keys stored by the
        // previous test would still be there.
        QFile::remove(m_dir.filePath(QStringLiteral("p.json")));
        m_prefs = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("p.json")));
        m_http = std::make_unique<Http>();
        // A local address with no fake service behind it; tests that need registry data put their
        // own in its place.
        m_registry =
            std::make_unique<TaviRegistry>(*m_prefs, *m_http, QStringLiteral("http://127.0.0.1:1"));
        m_notifier = std::make_unique<Notifier>();
        makeUpdater(m_keys.publicKey);
    }

    // A build of -1 in these rows means that no offer is expected.
    void offers_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<qint64>("build");
        QTest::newRow("same build")
            << QByteArray("{\"build\": 429557, \"zip\": \"https://x/numerology-1.zip\"}")
            << qint64(-1);
        // A size of 0 doesn't stop the offer, whereas a size of the wrong type does, as the last
        // row shows.
        QTest::newRow("newer")
            << QByteArray(
                   "{\"build\": 429600, \"zip\": \"https://x/numerology-1.zip\", \"size\": 0}")
            << qint64(429600);
        QTest::newRow("empty zip")
            << QByteArray("{\"build\": 429600, \"zip\": \"\"}") << qint64(-1);
        // The package address has to be https. The startup test below therefore serves its package
        // over TLS.
        QTest::newRow("plain http")
            << QByteArray("{\"build\": 429600, \"zip\": \"http://x/a.zip\"}") << qint64(-1);
        // Numbers written as text aren't converted; the whole entry is refused.
        QTest::newRow("build as text")
            << QByteArray("{\"build\": \"429600\", \"zip\": \"https://x/a.zip\"}") << qint64(-1);
        QTest::newRow("size as text")
            << QByteArray("{\"build\": 429600, \"zip\": \"https://x/a.zip\", \"size\": \"9\"}")
            << qint64(-1);
    }
    void offers()
    {
        QFETCH(QByteArray, entry);
        QFETCH(qint64, build);
        const auto offer = taviOffer(appWith(Json::parse(entry.toStdString())), thisBuild);
        QCOMPARE(offer ? offer->build : -1, build);
        // The built-in app as it stands, without an entry from appWith, gives no offer.
        QVERIFY(!taviOffer(builtinTaviApps().at(3), thisBuild));
    }

    void buildDates()
    {
        QCOMPARE(taviBuildDate(1109), QStringLiteral("01-01-2026"));
        QCOMPARE(taviBuildDate(1110), QStringLiteral("02-01-2026"));
        // Tied to the value of thisBuild, so it has to change whenever that does.
        QCOMPARE(taviBuildDate(thisBuild), QStringLiteral("26-10-2026"));
    }

    void powerShellScript()
    {
        // The arguments are the app's folder, its executable, the process to wait for, whether to
        // restart, the work folder and the package.
        const QString script = taviApplyScript(
            QStringLiteral("C:\\Apps\\Num"), QStringLiteral("C:\\Apps\\Num\\numerology.exe"), 4242,
            false, QStringLiteral("C:\\Temp\\tavi_updates\\unpacked_numerology"),
            QStringLiteral("C:\\Temp\\O'Neil\\numerology-2.zip"));
        const QStringList lines = script.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 13); // twelve lines, the last one ended too
        QVERIFY(lines.last().isEmpty());
        // PowerShell writes a quote inside a single-quoted string by doubling it, so O'Neil
        // becomes O''Neil. Left single, it would end the string early.
        QCOMPARE(lines[0],
                 QStringLiteral("$zip = 'C:\\Temp\\O''Neil\\numerology-2.zip'; $work = "
                                "'C:\\Temp\\tavi_updates\\unpacked_numerology'; $dest = "
                                "'C:\\Apps\\Num'; $exe = 'C:\\Apps\\Num\\numerology.exe'"));
        // SilentlyContinue covers an app that has already exited: its process is then not found,
        // which is no reason to stop.
        QCOMPARE(lines[1], QStringLiteral(
                               "Wait-Process -Id 4242 -Timeout 120 -ErrorAction SilentlyContinue"));
        // An error is added to a log named after the package, here numerology-2.zip.log. The
        // downloads test checks that such logs are cleared away with their package.
        QCOMPARE(lines[11], QStringLiteral("} catch { Add-Content -LiteralPath ($zip + \".log\") "
                                           "-Value (\"\" + (Get-Date) + \" \" + $_) }"));
        QVERIFY(!script.contains(QStringLiteral("Start-Process")));
        QVERIFY(!script.contains(QStringLiteral("\n\n")));
        // With restart on, starting the app is the very last line; with it off, as above, the
        // command doesn't occur at all.
        const QString restart = taviApplyScript(QStringLiteral("a"), QStringLiteral("b"), 1, true,
                                                QStringLiteral("c"), QStringLiteral("d"));
        QVERIFY(restart.endsWith(QStringLiteral("Start-Process -FilePath $exe\r\n")));
    }

    void signatures()
    {
        const QString path = m_dir.filePath(QStringLiteral("pkg.zip"));
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/numerology", "v2"}});
        writeFile(path, bytes);
        const QByteArray sig = m_keys.sign(bytes);
        QVERIFY(verifyPackage(path, sig, m_keys.publicKey.toBase64()));
        // A good signature checked against a stranger's key must fail, and so must a missing
        // signature or a missing key.
        QVERIFY(!verifyPackage(path, sig, Keys().publicKey.toBase64()));
        QVERIFY(!verifyPackage(path, QByteArray(), m_keys.publicKey.toBase64()));
        QVERIFY(!verifyPackage(path, sig, QByteArray()));
        QByteArray flipped = bytes;
        // Flipping the lowest bit of the middle byte is sure to change it and keeps the length, so
        // nothing but the signature can reveal it.
        flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 1);
        writeFile(path, flipped);
        QVERIFY(!verifyPackage(path, sig, m_keys.publicKey.toBase64()));
    }

    void unpacking_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("one folder")
            << QList<Entry>{{"App/", {}}, {"App/bin/run", "x"}, {"App/readme", "r"}} << true;
        // From the folder "stage", App/../../evil climbs out twice and lands beside p.zip, which
        // is where the test looks for "evil" afterwards.
        QTest::newRow("zip slip") << QList<Entry>{{"App/", {}}, {"App/../../evil", "x"}} << false;
        QTest::newRow("absolute path") << QList<Entry>{{"/tmp/evil", "x"}} << false;
        // Windows reads a backslash as a separator, so such a name is refused even on systems
        // where it is an ordinary character.
        QTest::newRow("backslash") << QList<Entry>{{"App\\..\\evil", "x"}} << false;
        QTest::newRow("drive letter") << QList<Entry>{{"C:/evil", "x"}} << false;
        // Links are refused: once unpacked, one could lead later reads or writes outside the
        // folder.
        QTest::newRow("link") << QList<Entry>{{"App/", {}}, {"App/l", "/etc/passwd", true}}
                              << false;
        // The files must sit inside a folder, because unpackPackage returns that folder's path as
        // its result.
        QTest::newRow("no folder") << QList<Entry>{{"run", "x"}} << false;
    }
    void unpacking()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString zip = dir.filePath(QStringLiteral("p.zip"));
        writeFile(zip, makeZip(entries));
        const QString staging = dir.filePath(QStringLiteral("stage"));
        // An empty path means the package was refused.
        const QString top = unpackPackage(zip, staging);
        QCOMPARE(!top.isEmpty(), accepted);
        if (accepted)
            QCOMPARE(readFile(top + QStringLiteral("/bin/run")), QByteArray("x"));
        // nothing is ever written outside the staging folder
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("evil"))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil")));
        // Looks for stray files under any other name too: once the package and the staging folder
        // are taken out, nothing may be left.
        QStringList outside = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        outside.removeAll(QStringLiteral("p.zip"));
        outside.removeAll(QStringLiteral("stage"));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u',')));
    }

    void downloads()
    {
        FakeFamilyService service;
        const QByteArray body = makeZip({{"App/", {}}, {"App/run", "new"}});
        FakeRoute ok;
        ok.body = body;
        service.setRoute("GET", "/pkg/numerology-429600.zip", ok);
        FakeRoute missing;
        missing.status = 404;
        service.setRoute("GET", "/pkg/numerology-404.zip", missing);
        TaviUpdate u;
        u.app = builtinTaviApps().at(3);
        u.build = 429600;
        // The exact length of the body. It decides both whether a download is complete and whether
        // a file already there can be used again.
        u.size = body.size();
        u.zip = service.base() + QStringLiteral("/pkg/numerology-429600.zip");
        // an older package and its log are cleared away; the script stays
        writeFile(m_updates->filePath(QStringLiteral("numerology-429000.zip")), "old");
        writeFile(m_updates->filePath(QStringLiteral("numerology-429000.zip.log")), "old");
        writeFile(m_updates->filePath(QStringLiteral("numerology_apply.ps1")), "s");
        auto [path, error] = download(u);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(readFile(path), body);
        QVERIFY(!QFile::exists(m_updates->filePath(QStringLiteral("numerology-429000.zip"))));
        QVERIFY(!QFile::exists(m_updates->filePath(QStringLiteral("numerology-429000.zip.log"))));
        QVERIFY(QFile::exists(m_updates->filePath(QStringLiteral("numerology_apply.ps1"))));
        // already downloaded with the right length: no second request
        service.clearRequests();
        std::tie(path, error) = download(u);
        QVERIFY(error.isEmpty());
        QVERIFY(service.requests().isEmpty());
        // one byte short of "size"
        QFile::remove(path);
        // The file was removed first, so the updater has to ask the service again instead of
        // finding it there.
        u.size = body.size() + 1;
        std::tie(path, error) = download(u);
        QCOMPARE(error, QStringLiteral("incomplete download"));
        QVERIFY(path.isEmpty());
        // A failed download leaves no file under the final name, where a later call would look for
        // a finished package.
        QVERIFY(!QFile::exists(m_updates->filePath(QStringLiteral("numerology-429600.zip"))));
        u.zip = service.base() + QStringLiteral("/pkg/numerology-404.zip");
        std::tie(path, error) = download(u);
        // The expected size is still wrong here, yet the error names the HTTP status and not the
        // length.
        QCOMPARE(error, QStringLiteral("HTTP 404"));
    }

    void stalledDownloadEnds()
    {
        FakeFamilyService service;
        FakeRoute stalled;
        stalled.delayMs = -1;
        service.setRoute("GET", "/pkg/numerology-1.zip", stalled);
        // Half a second instead of the normal limit, so the test needn't wait long.
        m_updater->setStartTimeoutMs(500);
        TaviUpdate u;
        u.app = builtinTaviApps().at(3);
        u.zip = service.base() + QStringLiteral("/pkg/numerology-1.zip");
        QElapsedTimer t;
        t.start();
        const auto [path, error] = download(u);
        QVERIFY(path.isEmpty());
        QVERIFY(!error.isEmpty());
        // Well under the 15 seconds that download() waits, so the end must have come from the
        // updater's own limit. The error checked above rules out the helper's empty result as
        // well.
        QVERIFY(t.elapsed() < 5000);
    }

    void installsOverTheAppAfterItExits()
    {
        // A child process stands in for the running app.
        QProcess app;
        app.start(QStringLiteral("/bin/sleep"), {QStringLiteral("1")});
        QVERIFY(app.waitForStarted());
        QTemporaryDir installed;
        writeFile(installed.filePath(QStringLiteral("run")), "old");
        writeFile(installed.filePath(QStringLiteral("keep")), "mine");
        const QByteArray bytes =
            makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}, {"Numerology/lib/x", "lib"}});
        const QString package = m_updates->filePath(QStringLiteral("numerology-429600.zip"));
        writeFile(package, bytes);
        QStringList launched;
        // Records the command and really starts it, because this test needs the script to run and
        // copy files.
        m_updater->setLauncher([&](const QString& program, const QStringList& args) {
            launched = QStringList{program} + args;
            return QProcess::startDetached(program, args);
        });
        bool quit = false;
        m_updater->setQuit([&] { quit = true; });
        // The script is told to wait for the sleeping child, whose one second of life leaves time
        // to see that nothing has changed yet.
        m_updater->setApplication(installed.path(), installed.filePath(QStringLiteral("run")),
                                  app.processId());
        QVERIFY(m_updater->apply(package, 429600, m_keys.sign(bytes), false));
        // Restart is off, so apply prepares the install but doesn't ask the app to quit.
        QVERIFY(!quit);
        QCOMPARE(m_prefs->integer(QLatin1String(TaviUpdater::triedKey)).value(), 429600);
        QCOMPARE(launched.value(0), QStringLiteral("/bin/sh"));
        // the files change only after the app's process has ended
        QCOMPARE(readFile(installed.filePath(QStringLiteral("run"))), QByteArray("old"));
        // An ended child keeps its process id until its parent collects it, which this call does.
        // Without it the id could still look alive to the script.
        QVERIFY(app.waitForFinished(5000));
        // The script removes the package once everything is copied.
        QVERIFY(QTest::qWaitFor([&] { return !QFile::exists(package); }, 10000));
        QCOMPARE(readFile(installed.filePath(QStringLiteral("run"))), QByteArray("new"));
        QCOMPARE(readFile(installed.filePath(QStringLiteral("lib/x"))), QByteArray("lib"));
        // Files that the package doesn't hold stay: the install copies over the folder and doesn't
        // replace it.
        QCOMPARE(readFile(installed.filePath(QStringLiteral("keep"))), QByteArray("mine"));
    }

    void tamperedPackagesAreNeverInstalled()
    {
        QTemporaryDir installed;
        writeFile(installed.filePath(QStringLiteral("run")), "old");
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}});
        const QString package = m_updates->filePath(QStringLiteral("numerology-429600.zip"));
        bool launched = false;
        m_updater->setLauncher([&](const QString&, const QStringList&) {
            launched = true;
            return true;
        });
        m_updater->setApplication(installed.path(), installed.filePath(QStringLiteral("run")), 1);
        // Three ways to fail: no signature, one from another key, and one from the right key for
        // different bytes.
        for (const QByteArray& sig : {QByteArray(), Keys().sign(bytes), m_keys.sign(bytes + "x")}) {
            // Written anew each round, because apply deletes a package it refuses.
            writeFile(package, bytes);
            QVERIFY(!m_updater->apply(package, 429600, sig, true));
            QVERIFY(!QFile::exists(package));
        }
        QVERIFY(!launched);
        QCOMPARE(readFile(installed.filePath(QStringLiteral("run"))), QByteArray("old"));
        // A refused package isn't recorded as tried; that key is set when an install is actually
        // launched.
        QVERIFY(!m_prefs->contains(QLatin1String(TaviUpdater::triedKey)));
    }

    void pendingPackageAtStart()
    {
        // The stored path leads to no file, so there is nothing to install. The record must be
        // gone as soon as the check returns, with no waiting.
        m_prefs->setText(QLatin1String(TaviUpdater::readyKey),
                         QStringLiteral("{\"build\": 429000, \"path\": \"/nonexistent\"}"));
        m_updater->taviCheckForUpdates();
        QVERIFY(!m_prefs->contains(QLatin1String(TaviUpdater::readyKey)));
        QCOMPARE(m_updater->updateCount(), 0);
    }

    void startupCheckDownloadsAndOffersARestart()
    {
        // The registry over http, the package over https with the test certificate trusted.
        FakeFamilyService service;
        const QString data = QStringLiteral(TEST_DATA_DIR);
        FakeFamilyService tls(data + QStringLiteral("/fake_service.crt"),
                              data + QStringLiteral("/fake_service.key"));
        // The default configuration applies to the whole process, so the old one is kept and put
        // back after the download.
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = before;
        trusting.addCaCertificates(data + QStringLiteral("/fake_service.crt"));
        QSslConfiguration::setDefaultConfiguration(trusting);
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}});
        FakeRoute package;
        package.body = bytes;
        tls.setRoute("GET", "/pkg/numerology-429600.zip", package);
        const std::string zip =
            (tls.base() + QStringLiteral("/pkg/numerology-429600.zip")).toStdString();
        Json entry{{"build", 429600},
                   {"zip", zip},
                   {"size", bytes.size()},
                   {"sig", m_keys.sign(bytes).toStdString()}};
        Json app{{"id", "numerology"},
                 {"name", "Numerology"},
                 {"emoji", "x"},
                 {"linux", entry},
                 {"windows", entry}};
        Json doc{{"apps", Json::array({app, Json{{"id", "vastu"}}})}};
        FakeRoute registry;
        registry.body = QByteArray::fromStdString(doc.dump());
        service.setRoute("GET", "/static/tavi-apps.json", registry);
        // The updater made by init() belongs to the old registry, so a new one has to follow. The
        // spies come after that, to watch the new updater, and before the check, to miss no
        // signal.
        m_registry = std::make_unique<TaviRegistry>(*m_prefs, *m_http, service.base());
        makeUpdater(m_keys.publicKey);
        QSignalSpy messages(m_notifier.get(), &Notifier::message);
        QSignalSpy ready(m_updater.get(), &TaviUpdater::readyToInstall);
        m_updater->taviCheckForUpdates();
        // The result is kept and tested only after the TLS configuration is restored; a failing
        // QVERIFY returns at once and would leave the test certificate accepted for later tests.
        const bool arrived = ready.wait(10000);
        QSslConfiguration::setDefaultConfiguration(before);
        QVERIFY(arrived);
        QCOMPARE(tls.requests().size(), 1);
        QCOMPARE(m_updater->updateCount(), 1);
        QCOMPARE(messages.last().at(0).toString(),
                 QStringLiteral("Update downloaded — it installs when you close the app."));
        QCOMPARE(messages.last().at(1).toInt(), 12000);
        QCOMPARE(messages.last().at(2).toString(), QStringLiteral("Restart now"));
        // The record in the preferences is what remains of the download: it names the build and
        // the package for the install on exit.
        const auto record =
            parseReadyRecord(m_prefs->text(QLatin1String(TaviUpdater::readyKey)).value());
        QVERIFY(record);
        QCOMPARE(record->build, 429600);
        // Closing the app installs it.
        QTemporaryDir installed;
        writeFile(installed.filePath(QStringLiteral("run")), "old");
        QStringList launched;
        // Only notes the command and reports success, so no script runs and the installed files
        // aren't touched.
        m_updater->setLauncher([&](const QString& program, const QStringList& args) {
            launched = QStringList{program} + args;
            return true;
        });
        m_updater->setApplication(installed.path(), installed.filePath(QStringLiteral("run")), 1);
        m_updater->installOnExit();
        QCOMPARE(launched.value(0), QStringLiteral("/bin/sh"));
        QCOMPARE(m_prefs->integer(QLatin1String(TaviUpdater::triedKey)).value(), 429600);
        // A second check in the same run does nothing.
        m_updater->taviCheckForUpdates();
    }

    void startupCheckDropsATamperedPackage()
    {
        FakeFamilyService service;
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}});
        // Names ending in .invalid are reserved and never resolve, so the package can't come from
        // the network. The file placed in the updates folder below is the one that gets checked.
        Json entry{{"build", 429600},
                   {"zip", "https://example.invalid/numerology-429600.zip"},
                   {"sig", Keys().sign(bytes).toStdString()}};
        Json doc{
            {"apps", Json::array({Json{{"id", "numerology"}, {"linux", entry}, {"windows", entry}},
                                  Json{{"id", "vastu"}}})}};
        FakeRoute registry;
        registry.body = QByteArray::fromStdString(doc.dump());
        service.setRoute("GET", "/static/tavi-apps.json", registry);
        m_registry = std::make_unique<TaviRegistry>(*m_prefs, *m_http, service.base());
        makeUpdater(m_keys.publicKey);
        const QString package = m_updates->filePath(QStringLiteral("numerology-429600.zip"));
        // Has to come after makeUpdater, which creates the folder. The name matches the last part
        // of the zip address, so it counts as already downloaded.
        writeFile(package, bytes);
        QSignalSpy messages(m_notifier.get(), &Notifier::message);
        m_updater->taviCheckForUpdates();
        QVERIFY(QTest::qWaitFor([&] { return !QFile::exists(package); }, 10000));
        // The package is dropped quietly: the user sees no message, and no record is left that a
        // later start or exit could install.
        QVERIFY(messages.isEmpty());
        QVERIFY(!m_prefs->contains(QLatin1String(TaviUpdater::readyKey)));
    }

    void scriptQuotesPaths()
    {
        const QString script =
            posixApplyScript(QStringLiteral("/opt/O'Neil app"), QStringLiteral("/opt/x"), 7, true,
                             QStringLiteral("/tmp/s"), QStringLiteral("/tmp/p.zip"));
        // A POSIX shell has no escape inside single quotes, so the string is closed, an escaped
        // quote added and the string opened again: O'Neil becomes O'\''Neil.
        QVERIFY(script.contains(QStringLiteral("dest='/opt/O'\\''Neil app'")));
        // The double quotes keep a path with spaces in one piece when the shell expands it.
        QVERIFY(script.contains(QStringLiteral("\"$exe\"")));
    }
};

QTEST_GUILESS_MAIN(TestTaviUpdate)
#include "tst_tavi_update.moc"
