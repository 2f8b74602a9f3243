/*
 * Tests the path of an update from a release entry in the registry to the copied application
 * folder. A release is signed over app, platform, build, length and hash; it is offered,
 * downloaded into the updates folder, verified, unpacked and copied in by a script that waits for
 * the app to exit. The updater and the objects it is built on are made anew for each test, while
 * one key pair serves the run. A stored ready record and a tried build number carry state from one
 * start to the next. Launch and quit callbacks let a test watch the install without running it.
 */
#include "fake_family_service.h"
#include "i18n/i18n.h"
#include "services/http.h"
#include "services/tavi_content.h"
#include "services/tavi_registry.h"
#include "services/tavi_update.h"
#include "services/update_signing.h"
#include "store/preferences.h"
#include "wait_for.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace numerology;
using numerology::testing::Answer;
using numerology::testing::FakeFamilyService;
using numerology::testing::FakeRoute;
using Json = nlohmann::ordered_json;

namespace {

// One item of a test archive. The kind follows from the fields: `link` makes a symbolic link whose
// target is `data`, a name ending in a slash makes a folder, and anything else is a regular file
// holding `data`.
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
    // The archive is written into a fixed block of 1,048,576 bytes, so the entries of a test have
    // to fit in it with their headers. The largest data used here is 8192 bytes.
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
            archive_entry_set_size(entry, e.data.size());
            archive_write_header(a, entry);
            archive_write_data(a, e.data.constData(), size_t(e.data.size()));
        }
        archive_entry_free(entry);
    }
    // Closing writes the zip's directory at the end of the archive, so `used` is final and the
    // bytes are complete only after it. The return then copies them out, since the buffer dies
    // with this function.
    archive_write_close(a);
    archive_write_free(a);
    return QByteArray(buffer.data(), qsizetype(used));
}

// A signing key pair with the ways to sign with it. Each object makes a fresh pair, so
// `Keys().sign(...)` gives a well-formed signature from a key the updater does not hold, while the
// shared `m_keys` gives one it accepts.
struct Keys
{
    QByteArray publicKey; // base64, as the app is built with it
    std::string secretKey;

    Keys()
    {
        const auto pair = update_signing::makeKeyPair();
        publicKey = QByteArray::fromStdString(update_signing::toBase64(pair->publicKey));
        secretKey = pair->secretKey;
    }
    /// The signature of a release statement; by default the one of these bytes for this app
    /// and platform.
    QByteArray sign(const QByteArray& bytes, qint64 build, const QString& app = thisAppId,
                    const QString& platform = updatePlatform(), qint64 length = -1) const
    {
        // The arguments let a test sign a claim that does not match the bytes: another app,
        // another platform or a wrong length. A negative `length` means the real size; for a
        // 300-byte package, passing 301 signs a statement whose hash is right and whose length is
        // not.
        const std::string statement = update_signing::releaseStatement(
            app.toStdString(), platform.toStdString(), build, length < 0 ? bytes.size() : length,
            update_signing::sha256Hex(bytes.toStdString()));
        return QByteArray::fromStdString(update_signing::signStatement(statement, secretKey));
    }
    /// The release entry exactly as tools/sign_update prints it.
    Json entry(const QByteArray& bytes, qint64 build, const QString& url) const
    {
        // Unlike `sign`, this produces the full entry with build, zip address, size and signature,
        // with size and signature taken from the same bytes, so it is consistent until a test
        // changes a field.
        return update_signing::signedReleaseEntry(bytes.toStdString(), build, url.toStdString(),
                                                  secretKey, thisAppId.toStdString(),
                                                  updatePlatform().toStdString());
    }
};

TaviApp appWith(const Json& entry)
{
    // The entry is set for both platforms, so the tests do not depend on which one they are built
    // for.
    TaviApp app = builtinTaviApps().at(3);
    app.linuxRelease = entry;
    app.windows = entry;
    return app;
}

/// A registry document in which this app's release entries are `entry`.
QByteArray registryWith(const Json& entry)
{
    // A registry of a single app is refused, so a second app with nothing but an id is listed
    // beside this one. Without it the update tests would never see their release entry.
    Json app{{"id", "numerology"},
             {"name", "Numerology"},
             {"emoji", "x"},
             {"linux", entry},
             {"windows", entry}};
    return QByteArray::fromStdString(
        Json{{"apps", Json::array({app, Json{{"id", "vastu"}}})}}.dump());
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed open ends this helper but not the test that called it, which runs on with the file
    // unwritten; the test is marked as failed all the same.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Bytes that do not compress.
QByteArray noise(int size)
{
    // The array starts unfilled because the random bytes overwrite all of it at once. It serves to
    // cut an archive at a predictable place: since the data does not shrink, the first 4096 bytes
    // of an archive holding 8192 such bytes end inside that entry.
    QByteArray bytes(size, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(size));
    return bytes;
}

/// Every path below the folder, relative to it, without following links.
QStringList tree(const QString& folder)
{
    QStringList out;
    // Hidden entries and broken links have to be listed too, or something written there would go
    // unseen. The sort below makes two listings comparable, since the file system gives no fixed
    // order.
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(folder).relativeFilePath(it.next()));
    out.sort();
    return out;
}

const QString certificate = QStringLiteral(TEST_DATA_DIR "/fake_service.crt");
const QString certificateKey = QStringLiteral(TEST_DATA_DIR "/fake_service.key");

const QString couldNotDownload =
    QStringLiteral("Could not download — check your internet connection.");
const QString notVerified = QStringLiteral("The update could not be verified.");
const QString notInstalled = QStringLiteral("The update could not be installed.");
const QString updating = QStringLiteral("Updating to the new version…");
const QString systemInstall =
    QStringLiteral("This copy is installed for all users of this computer, so your system's "
                   "package manager keeps it up to date.");

// The ways an update is disturbed in `attacks`. The values start from a good signed release with
// the entry, the answer, the key, the archive or the updates folder altered, except the last two,
// which leave the package good and vary when the user and the app act on it.
enum class Attack {
    OlderPackageAsNewer,
    Reannounced,
    OtherApp,
    OtherPlatform,
    WrongLength,
    FlippedByte,
    NoSig,
    EmptyKey,
    NoSize,
    SizePastLimit,
    LargerThanAnnounced,
    LargerWithoutLength,
    TruncatedBody,
    EscapingEntry,
    TruncatedZip,
    ForeignFolder,
    WorldWritableFolder,
    LinkedFolder,
    UpdateDuringStartup,
    RestartThenExit,
};

// The kinds of place a copy of the app may be installed in. `installFolders` expects two of them
// to be updated in place: the user's own folder, private or readable by others.
enum class Install {
    OwnFolder,
    OthersRead,
    GroupWritable,
    WorldWritable,
    Foreign,
    Link,
    NoExecutable,
    ExecutableIsLink,
    ExecutableElsewhere,
    SystemFolder,
};

// What already lies in the application folder where the package wants to write. The package has a
// file `run` and a folder `lib`, and each value puts a link or the other kind of item at one of
// the two.
enum class Blocker { LinkToFile, LinkToFolder, FileWhereFolder, FolderWhereFile };

enum class Pending { OlderBuild, OutsideFolder, AlreadyTried, DoesNotVerify, Verifies };

enum class Folder {
    Fresh,
    Existing,
    GroupWritable,
    WorldWritable,
    Foreign,
    Link,
    File,
    ParentOthersWritable,
    ParentSticky
};

} // namespace

// Registers the enums with Qt's type system, which carries the values of test data columns. The
// macro specialises a template, so these lines stand outside the unnamed namespace and before the
// test class that uses them.
Q_DECLARE_METATYPE(Attack)
Q_DECLARE_METATYPE(Pending)
Q_DECLARE_METATYPE(Folder)
Q_DECLARE_METATYPE(Install)
Q_DECLARE_METATYPE(Blocker)

class TestTaviUpdate : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Made once with the test object, so the key is the same in a test's data function and in its
    // body. `signatures` needs that: its signatures are made in one and checked in the other.
    Keys m_keys;
    QSslConfiguration m_sslBefore;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<Http> m_http;
    std::unique_ptr<TaviRegistry> m_registry;
    std::unique_ptr<I18n> m_i18n;
    std::unique_ptr<TaviUpdater> m_updater;
    std::unique_ptr<QTemporaryDir> m_updates;

    // Builds an updater on the current preferences, registry, HTTP client and translations, and
    // gives it an empty updates folder of its own. A test that replaces `m_registry` has to call
    // this afterwards, because the updater already there was built on the registry that is gone.
    void makeUpdater(const QByteArray& publicKeyBase64)
    {
        m_updater =
            std::make_unique<TaviUpdater>(*m_prefs, *m_registry, *m_http, *m_i18n, publicKeyBase64);
        m_updates = std::make_unique<QTemporaryDir>();
        m_updater->setUpdatesFolder(m_updates->path());
    }

    /// Runs one download to its end; `result` is what it reported.
    void download(const TaviUpdate& u, DownloadResult& result,
                  int timeoutMs = numerology::testing::patienceMs)
    {
        Answer<DownloadResult> answer;
        m_updater->download(u, {}, answer.receiver());
        WAIT_FOR(answer.arrived(), "the download to end", timeoutMs);
        result = *answer;
    }

    /// Asks for this app's update; `offer` is the answer (none: nothing is offered).
    void selfUpdate(std::optional<TaviUpdate>& offer)
    {
        Answer<std::optional<TaviUpdate>> answer;
        m_updater->taviSelfUpdate(answer.receiver());
        WAIT_FOR(answer.arrived(), "the answer to the update check");
        offer = *answer;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(sodium_init() >= 0);
        // Packages come over https from the fake service with its test certificate.
        m_sslBefore = QSslConfiguration::defaultConfiguration();
        // The default is shared by the whole process, so it is saved first and put back after the
        // last test. The test certificate is added to the usual authorities and does not replace
        // them.
        QSslConfiguration trusting = m_sslBefore;
        trusting.addCaCertificates(certificate);
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    void cleanupTestCase() { QSslConfiguration::setDefaultConfiguration(m_sslBefore); }

    // A stored record is outside data: numbers no build can be are read as no build.
    void readyRecordBuildNumbers_data()
    {
        QTest::addColumn<QString>("build");
        QTest::addColumn<qint64>("expected");
        // A fraction is cut off, so 429700.9 reads as 429700. Both 4.296e27 and
        // 18446744073709551615 are beyond a signed 64-bit number, whose top is
        // 9223372036854775807, and read as 0, as does a number in quotes.
        QTest::newRow("whole") << QStringLiteral("429700") << qint64(429700);
        QTest::newRow("fraction") << QStringLiteral("429700.9") << qint64(429700);
        QTest::newRow("too large a float") << QStringLiteral("4.296e27") << qint64(0);
        QTest::newRow("beyond 64 bits") << QStringLiteral("18446744073709551615") << qint64(0);
        QTest::newRow("text") << QStringLiteral("\"429700\"") << qint64(0);
    }
    void readyRecordBuildNumbers()
    {
        QFETCH(QString, build);
        QFETCH(qint64, expected);
        // The build is spliced in as raw text, so the parser sees the number in exactly this
        // spelling. A bad build does not void the record: the path is still read.
        const auto record = parseReadyRecord(QStringLiteral("{\"build\": ") + build +
                                             QStringLiteral(", \"path\": \"/p.zip\"}"));
        QVERIFY(record);
        QCOMPARE(record->build, expected);
        QCOMPARE(record->path, QStringLiteral("/p.zip"));
    }

    // Each test starts from objects of its own; the previous ones go first, newest first,
    // so the preferences file is free for the next test's preferences to hold.
    void cleanup()
    {
        m_updates.reset();
        m_updater.reset();
        m_i18n.reset();
        m_registry.reset();
        m_http.reset();
        m_prefs.reset();
    }
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("p.json")));
        m_prefs = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("p.json")));
        m_http = std::make_unique<Http>();
        // The default registry points at a local port where nothing is expected to listen, so a
        // test that sets up no service of its own gets a failed fetch and does not depend on the
        // network.
        m_registry =
            std::make_unique<TaviRegistry>(*m_prefs, *m_http, QStringLiteral("http://127.0.0.1:1"));
        m_i18n = std::make_unique<I18n>();
        m_i18n->initI18n(nullptr, QString());
        makeUpdater(m_keys.publicKey);
    }

    void offers_data()
    {
        // The signature is valid in form but covers the single byte "x", while the entries claim a
        // size of 9. The "newer" row is offered all the same: at this stage there is no package to
        // check, and the signature is tested against the bytes after the download.
        const std::string sig = m_keys.sign("x", 429600).toStdString();
        // Fills in the signature just where a row has none of its own, so the "sig not base64" and
        // "sig too short" rows keep theirs. The "no sig" row is built without this helper.
        const auto entry = [&](Json e) {
            if (!e.contains("sig"))
                e["sig"] = sig;
            return QByteArray::fromStdString(e.dump());
        };
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<qint64>("build");
        QTest::newRow("same build")
            << entry({{"build", 429557}, {"zip", "https://x/numerology-1.zip"}, {"size", 9}})
            << qint64(-1);
        QTest::newRow("newer") << entry({{"build", 429600},
                                         {"zip", "https://x/numerology-1.zip"},
                                         {"size", 9}})
                               << qint64(429600);
        QTest::newRow("empty zip")
            << entry({{"build", 429600}, {"zip", ""}, {"size", 9}}) << qint64(-1);
        QTest::newRow("plain http")
            << entry({{"build", 429600}, {"zip", "http://x/a.zip"}, {"size", 9}}) << qint64(-1);
        QTest::newRow("build as text")
            << entry({{"build", "429600"}, {"zip", "https://x/a.zip"}, {"size", 9}}) << qint64(-1);
        QTest::newRow("size as text")
            << entry({{"build", 429600}, {"zip", "https://x/a.zip"}, {"size", "9"}}) << qint64(-1);
        QTest::newRow("no size") << entry({{"build", 429600}, {"zip", "https://x/a.zip"}})
                                 << qint64(-1);
        QTest::newRow("size 0") << entry(
                                       {{"build", 429600}, {"zip", "https://x/a.zip"}, {"size", 0}})
                                << qint64(-1);
        QTest::newRow("size past the hard limit")
            << entry({{"build", 429600}, {"zip", "https://x/a.zip"}, {"size", maxPackageBytes + 1}})
            << qint64(-1);
        QTest::newRow("no sig")
            << QByteArray::fromStdString(
                   Json{{"build", 429600}, {"zip", "https://x/a.zip"}, {"size", 9}}.dump())
            << qint64(-1);
        QTest::newRow("sig not base64")
            << entry({{"build", 429600}, {"zip", "https://x/a.zip"}, {"size", 9}, {"sig", "%%"}})
            << qint64(-1);
        // "AAAA" is proper base64 but decodes to three bytes, so this row tests the length of the
        // signature and not its spelling.
        QTest::newRow("sig too short")
            << entry({{"build", 429600}, {"zip", "https://x/a.zip"}, {"size", 9}, {"sig", "AAAA"}})
            << qint64(-1);
        // The last part of the address names the file in the updates folder. An address ending in
        // a slash gives no name, and a name starting with a dot would make a hidden file; both are
        // refused before anything is fetched.
        QTest::newRow("no file name")
            << entry({{"build", 429600}, {"zip", "https://x/pkg/"}, {"size", 9}}) << qint64(-1);
        QTest::newRow("hidden file name")
            << entry({{"build", 429600}, {"zip", "https://x/.profile"}, {"size", 9}}) << qint64(-1);
    }
    void offers()
    {
        QFETCH(QByteArray, entry);
        QFETCH(qint64, build);
        const auto offer = taviOffer(appWith(Json::parse(entry.toStdString())), thisBuild);
        // An absent offer is mapped to -1, which is how a data row says that nothing is offered.
        QCOMPARE(offer ? offer->build : -1, build);
        QVERIFY(!taviOffer(builtinTaviApps().at(3), thisBuild));
    }

    void buildDates()
    {
        // Builds 1109 and 1110 lie on either side of a day's end, so neighbouring numbers give
        // different dates; this pins the exact build at which the day turns.
        QCOMPARE(taviBuildDate(1109), QStringLiteral("01-01-2026"));
        QCOMPARE(taviBuildDate(1110), QStringLiteral("02-01-2026"));
        QCOMPARE(taviBuildDate(thisBuild), QStringLiteral("26-10-2026"));
    }

    void powerShellScript()
    {
        // An apostrophe inside a single-quoted PowerShell string is written twice. The zip path
        // has one, and the expected first line shows it doubled; left single, it would end the
        // string early and break the script.
        const QString script = taviApplyScript(
            QStringLiteral("C:\\Apps\\Num"), QStringLiteral("C:\\Apps\\Num\\numerology.exe"), 4242,
            false, QStringLiteral("C:\\Temp\\tavi_updates\\unpacked_numerology"),
            QStringLiteral("C:\\Temp\\O'Neil\\numerology-2.zip"));
        const QStringList lines = script.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 13); // twelve lines, the last one ended too
        QVERIFY(lines.last().isEmpty());
        QCOMPARE(lines[0],
                 QStringLiteral("$zip = 'C:\\Temp\\O''Neil\\numerology-2.zip'; $work = "
                                "'C:\\Temp\\tavi_updates\\unpacked_numerology'; $dest = "
                                "'C:\\Apps\\Num'; $exe = 'C:\\Apps\\Num\\numerology.exe'"));
        QCOMPARE(lines[1], QStringLiteral(
                               "Wait-Process -Id 4242 -Timeout 120 -ErrorAction SilentlyContinue"));
        // A failure is written to a log beside the zip, because the app is expected to have ended
        // by then and cannot show it.
        QCOMPARE(lines[11], QStringLiteral("} catch { Add-Content -LiteralPath ($zip + \".log\") "
                                           "-Value (\"\" + (Get-Date) + \" \" + $_) }"));
        // With restart off the script must not start the app again; the second script below, with
        // it on, has the start as its last step, after the copy.
        QVERIFY(!script.contains(QStringLiteral("Start-Process")));
        QVERIFY(!script.contains(QStringLiteral("\n\n")));
        const QString restart = taviApplyScript(QStringLiteral("a"), QStringLiteral("b"), 1, true,
                                                QStringLiteral("c"), QStringLiteral("d"));
        QVERIFY(restart.endsWith(QStringLiteral("Start-Process -FilePath $exe\r\n")));
    }

    // The statement is the documented text, and the signing tool's entry verifies against it.
    void releaseStatementText()
    {
        // A SHA-256 hash in hex has 64 digits. The statement is five lines with no line break
        // after the last; any change in this text would make signatures already issued fail to
        // verify.
        const std::string hex(64, 'a');
        QCOMPARE(update_signing::releaseStatement("numerology", "linux", 429600, 1234567, hex),
                 "numerology\nlinux\n429600\n1234567\n" + hex);
        QCOMPARE(update_signing::sha256Hex("abc"),
                 std::string("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/run", "v2"}});
        const Json entry =
            m_keys.entry(bytes, 429600, QStringLiteral("https://x/numerology-2.zip"));
        QCOMPARE(entry.at("build").get<qint64>(), 429600);
        QCOMPARE(entry.at("size").get<qint64>(), bytes.size());
        QCOMPARE(entry.at("zip").get<std::string>(), std::string("https://x/numerology-2.zip"));
        // The statement is rebuilt here from the bytes and not taken from the entry, so the check
        // fails if the entry was signed over anything else.
        const std::string statement = update_signing::releaseStatement(
            "numerology", updatePlatform().toStdString(), 429600, quint64(bytes.size()),
            update_signing::sha256Hex(bytes.toStdString()));
        QVERIFY(update_signing::verifyStatement(statement, entry.at("sig").get<std::string>(),
                                                m_keys.publicKey.toStdString()));
        QVERIFY(update_signing::signedReleaseEntry("x", 1, "https://x/a.zip", "short", "a", "b")
                    .is_null());
    }

    void signatures_data()
    {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<qint64>("build");
        QTest::addColumn<bool>("flip");
        QTest::addColumn<bool>("verifies");
        // The same archive is built again in the test body, and the signatures made here have to
        // match it, so `makeZip` must give equal bytes for equal entries.
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/numerology", "v2"}});
        const QByteArray sig = m_keys.sign(bytes, 429600);
        const QByteArray key = m_keys.publicKey;
        const QString other =
            updatePlatform() == u"linux" ? QStringLiteral("windows") : QStringLiteral("linux");
        // The one row that must pass. Each later row changes a single input from it, so a refusal
        // can be put down to that input.
        QTest::newRow("as signed") << sig << key << qint64(429600) << false << true;
        QTest::newRow("other key")
            << Keys().sign(bytes, 429600) << key << qint64(429600) << false << false;
        QTest::newRow("no signature") << QByteArray() << key << qint64(429600) << false << false;
        QTest::newRow("empty key") << sig << QByteArray() << qint64(429600) << false << false;
        QTest::newRow("key not base64")
            << sig << QByteArray("not a key!") << qint64(429600) << false << false;
        QTest::newRow("other build") << sig << key << qint64(429700) << false << false;
        QTest::newRow("other app") << m_keys.sign(bytes, 429600, QStringLiteral("vastu")) << key
                                   << qint64(429600) << false << false;
        QTest::newRow("other platform") << m_keys.sign(bytes, 429600, thisAppId, other) << key
                                        << qint64(429600) << false << false;
        QTest::newRow("other length")
            << m_keys.sign(bytes, 429600, thisAppId, updatePlatform(), bytes.size() + 1) << key
            << qint64(429600) << false << false;
        QTest::newRow("flipped byte") << sig << key << qint64(429600) << true << false;
    }
    void signatures()
    {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, key);
        QFETCH(qint64, build);
        QFETCH(bool, flip);
        QFETCH(bool, verifies);
        QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/numerology", "v2"}});
        // Flipping the lowest bit of the middle byte keeps the length, so only the hash can give
        // the change away.
        if (flip)
            bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
        const QString path = m_dir.filePath(QStringLiteral("pkg.zip"));
        writeFile(path, bytes);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QCOMPARE(verifyPackage(file, build, signature, key), verifies);
    }

    void unpacking_data()
    {
        QTest::addColumn<QList<Entry>>("entries");
        QTest::addColumn<int>("cut");
        QTest::addColumn<bool>("accepted");
        const QList<Entry> app{{"App/", {}}, {"App/bin/run", "x"}, {"App/readme", "r"}};
        QTest::newRow("one folder") << app << -1 << true;
        // Seen from the staging folder, `App/../../evil` climbs out of `App`, then out of `stage`,
        // and lands beside the zip as `evil`. The check for that name in the test body watches
        // exactly this place.
        QTest::newRow("zip slip") << QList<Entry>{{"App/", {}}, {"App/../../evil", "x"}} << -1
                                  << false;
        QTest::newRow("absolute path") << QList<Entry>{{"/tmp/evil", "x"}} << -1 << false;
        // Backslashes separate folders on Windows, so a name that is one plain file here could
        // climb out there. The next row's drive letter would likewise make the name an absolute
        // path there.
        QTest::newRow("backslash") << QList<Entry>{{"App\\..\\evil", "x"}} << -1 << false;
        QTest::newRow("drive letter") << QList<Entry>{{"C:/evil", "x"}} << -1 << false;
        QTest::newRow("link") << QList<Entry>{{"App/", {}}, {"App/l", "/etc/passwd", true}} << -1
                              << false;
        QTest::newRow("no folder") << QList<Entry>{{"run", "x"}} << -1 << false;
        QTest::newRow("truncated") << app << 150 << false;
        QTest::newRow("not an archive") << QList<Entry>{} << 0 << false;
    }
    void unpacking()
    {
        QFETCH(QList<Entry>, entries);
        QFETCH(int, cut);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString zip = dir.filePath(QStringLiteral("p.zip"));
        const QByteArray bytes = makeZip(entries);
        // A negative `cut` keeps the whole archive. 150 keeps the first 150 bytes and so loses the
        // end of the zip, where its directory stands; 0 keeps nothing and writes five letters z, a
        // file that is no archive at all.
        writeFile(zip, cut < 0 ? bytes : bytes.left(cut) + QByteArray(cut ? 0 : 5, 'z'));
        const QString staging = dir.filePath(QStringLiteral("stage"));
        QFile file(zip);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        // The result is the path of the unpacked top folder, and an empty text means refusal.
        // After a refusal the staging folder has to be gone, so that no part of a bad package is
        // left for a later step to pick up.
        const QString top = unpackPackage(file, staging);
        QCOMPARE(!top.isEmpty(), accepted);
        if (accepted)
            QCOMPARE(readFile(top + QStringLiteral("/bin/run")), QByteArray("x"));
        else
            QVERIFY(!QFile::exists(staging));
        // nothing is ever written outside the staging folder
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("evil"))));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/evil")));
        // Apart from the zip and the staging folder nothing may lie in the test's folder. This
        // catches names other than `evil` that a bad entry might have produced.
        QStringList outside = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        outside.removeAll(QStringLiteral("p.zip"));
        outside.removeAll(QStringLiteral("stage"));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u',')));
    }

    // What is unpacked is what was verified, even when the file is swapped in between.
    void unpacksTheBytesItVerified()
    {
        QTemporaryDir dir;
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/run", "signed"}});
        const QString path = dir.filePath(QStringLiteral("numerology-429600.zip"));
        writeFile(path, bytes);
        // The file is opened once and used for both steps. Renaming over its path replaces the
        // folder entry, but the open handle still refers to the first file, so unpacking reads
        // "signed" and not "evil". Passing a path to `unpackPackage` would lose this, since a
        // second open would find the swapped file.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QVERIFY(verifyPackage(file, 429600, m_keys.sign(bytes, 429600), m_keys.publicKey));
        const QString swap = dir.filePath(QStringLiteral("swap"));
        writeFile(swap, makeZip({{"Numerology/", {}}, {"Numerology/run", "evil"}}));
        QVERIFY(::rename(QFile::encodeName(swap).constData(),
                         QFile::encodeName(path).constData()) == 0);
        const QString top = unpackPackage(file, dir.filePath(QStringLiteral("stage")));
        QCOMPARE(readFile(top + QStringLiteral("/run")), QByteArray("signed"));
    }

    void updatesFolders_data()
    {
        QTest::addColumn<Folder>("folder");
        QTest::addColumn<bool>("usable");
        QTest::newRow("created") << Folder::Fresh << true;
        // Reading by others is allowed, writing by others is not: whoever can write in the folder
        // could swap a package between its check and its use. A link is refused even if it leads
        // to a private folder of the same user.
        QTest::newRow("existing, others read") << Folder::Existing << true;
        QTest::newRow("group can write") << Folder::GroupWritable << false;
        QTest::newRow("others can write") << Folder::WorldWritable << false;
        QTest::newRow("another user's") << Folder::Foreign << false;
        QTest::newRow("a link to a private folder") << Folder::Link << false;
        QTest::newRow("a file") << Folder::File << false;
        QTest::newRow("in a folder others can write") << Folder::ParentOthersWritable << false;
        // In a sticky folder, ordinary users cannot rename or delete what belongs to someone else,
        // so a private folder inside it stays in place even though others may write beside it.
        QTest::newRow("in a sticky shared folder") << Folder::ParentSticky << true;
    }
    void updatesFolders()
    {
        QFETCH(Folder, folder);
        QFETCH(bool, usable);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("updates"));
        const QByteArray native = QFile::encodeName(path);
        switch (folder) {
        case Folder::Fresh:
            break;
        case Folder::Existing:
            QVERIFY(::mkdir(native.constData(), 0755) == 0);
            break;
        case Folder::GroupWritable:
        case Folder::WorldWritable:
            // `mkdir` applies the process's file mask, which with the common 022 would turn 0777
            // into 0755. The separate `chmod` sets the exact mode, so the row really has a folder
            // that others can write to.
            QVERIFY(::mkdir(native.constData(), 0700) == 0);
            QVERIFY(::chmod(native.constData(), folder == Folder::WorldWritable ? 0777 : 0770) ==
                    0);
            break;
        case Folder::Foreign:
            // Handing the folder to another user normally takes root, so elsewhere this row is
            // skipped and not counted as passed.
            QVERIFY(::mkdir(native.constData(), 0700) == 0);
            if (::chown(native.constData(), 65534, 65534) != 0)
                QSKIP("making a folder of another user needs root");
            break;
        case Folder::Link:
            // The target is a private folder, which would be usable by itself, so the link is the
            // one reason left to refuse.
            QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("real")),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), path));
            break;
        case Folder::File:
            writeFile(path, "x");
            break;
        case Folder::ParentOthersWritable:
        case Folder::ParentSticky: {
            const QByteArray shared = QFile::encodeName(dir.filePath(QStringLiteral("shared")));
            QVERIFY(::mkdir(shared.constData(), 0700) == 0);
            QVERIFY(::chmod(shared.constData(), folder == Folder::ParentSticky ? 01777 : 0777) ==
                    0);
            path = dir.filePath(QStringLiteral("shared/updates"));
            break;
        }
        }
        QCOMPARE(prepareUpdatesFolder(path) == UpdateOutcome::Ok, usable);
        if (folder == Folder::Fresh) {
            struct stat st;
            QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0);
            // The mask 07777 keeps the special bits as well as the permissions, and the test wants
            // nothing but the owner's three. `lstat` looks at the path itself, so a link there
            // would not pass for the folder.
            QCOMPARE(st.st_mode & 07777, mode_t(0700));
        }
        if (folder == Folder::Link)
            QVERIFY(QDir(dir.filePath(QStringLiteral("real"))).isEmpty());
    }

    void defaultUpdatesFolder()
    {
        TaviUpdater updater(*m_prefs, *m_registry, *m_http, *m_i18n, m_keys.publicKey);
        QCOMPARE(updater.updatesFolder(),
                 QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                     QStringLiteral("/updates"));
    }

    void downloads()
    {
        // These packages come over plain http, which `taviOffer` would refuse. The update is
        // filled in by hand and given straight to `download`, so the rules for an offer play no
        // part here.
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
        u.size = body.size();
        u.signature = m_keys.sign(body, 429600);
        u.zip = service.base() + QStringLiteral("/pkg/numerology-429600.zip");
        // an older package and its log are cleared away; the script stays
        writeFile(m_updates->filePath(QStringLiteral("numerology-429000.zip")), "old");
        writeFile(m_updates->filePath(QStringLiteral("numerology-429000.zip.log")), "old");
        writeFile(m_updates->filePath(QStringLiteral("numerology_apply.ps1")), "s");
        DownloadResult r;
        CHECKED(download(u, r));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QCOMPARE(r.outcome, UpdateOutcome::Ok);
        QCOMPARE(readFile(r.path), body);
        QVERIFY(!QFile::exists(m_updates->filePath(QStringLiteral("numerology-429000.zip"))));
        QVERIFY(!QFile::exists(m_updates->filePath(QStringLiteral("numerology-429000.zip.log"))));
        QVERIFY(QFile::exists(m_updates->filePath(QStringLiteral("numerology_apply.ps1"))));
        // already downloaded with the right length: no second request
        service.clearRequests();
        CHECKED(download(u, r));
        QVERIFY(r.error.isEmpty());
        QVERIFY(service.requests().isEmpty());
        // one byte short of "size"
        QFile::remove(r.path);
        // The service still sends the true number of bytes, so the announced size is missed by
        // one. The transfer itself succeeds; the count is what fails it, and no package may be
        // left under its final name.
        u.size = body.size() + 1;
        CHECKED(download(u, r));
        QCOMPARE(r.error, QStringLiteral("incomplete download"));
        QCOMPARE(r.outcome, UpdateOutcome::DownloadFailed);
        QVERIFY(r.path.isEmpty());
        QVERIFY(!QFile::exists(m_updates->filePath(QStringLiteral("numerology-429600.zip"))));
        u.zip = service.base() + QStringLiteral("/pkg/numerology-404.zip");
        CHECKED(download(u, r));
        QCOMPARE(r.error, QStringLiteral("HTTP 404"));
        QCOMPARE(r.outcome, UpdateOutcome::DownloadFailed);
    }

    void stalledDownloadEnds()
    {
        FakeFamilyService service;
        FakeRoute stalled;
        stalled.delayMs = -1;
        service.setRoute("GET", "/pkg/numerology-1.zip", stalled);
        // Shortens the limit that ends a download whose answer does not begin; the delay of -1
        // keeps this route from answering.
        m_updater->setStartTimeoutMs(500);
        TaviUpdate u;
        u.app = builtinTaviApps().at(3);
        u.size = 100;
        u.zip = service.base() + QStringLiteral("/pkg/numerology-1.zip");
        // The 500 ms limit ends it: the default limit would outlast this wait.
        DownloadResult r;
        CHECKED(download(u, r, 10000));
        QVERIFY(r.path.isEmpty());
        QCOMPARE(r.outcome, UpdateOutcome::DownloadFailed);
        QCOMPARE(r.error, QStringLiteral("time-out"));
    }

    void installsOverTheAppAfterItExits()
    {
        // A child process stands in for the running app.
        QProcess app;
        app.start(QStringLiteral("/bin/sleep"), {QStringLiteral("1")});
        QVERIFY(app.waitForStarted());
        QTemporaryDir installed;
        // `run` is replaced by the package, `lib/x` is new, and `keep` is unknown to the package.
        // Together they show that the copy adds and replaces files but does not clear the folder.
        writeFile(installed.filePath(QStringLiteral("run")), "old");
        writeFile(installed.filePath(QStringLiteral("keep")), "mine");
        const QByteArray bytes =
            makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}, {"Numerology/lib/x", "lib"}});
        const QString package = m_updates->filePath(QStringLiteral("numerology-429600.zip"));
        writeFile(package, bytes);
        QStringList launched;
        m_updater->setLauncher([&](const QString& program, const QStringList& args) {
            launched = QStringList{program} + args;
            return QProcess::startDetached(program, args);
        });
        bool quit = false;
        m_updater->setQuit([&] { quit = true; });
        // The script waits for this process id to end. With the test's own id it would be waiting
        // for the very process that waits for it.
        m_updater->setApplication(installed.path(), installed.filePath(QStringLiteral("run")),
                                  app.processId());
        // Success here means that the script was started, not that the files are in place. The
        // build is marked as tried at once, and with the last argument false the app is not told
        // to quit.
        QCOMPARE(m_updater->apply(package, 429600, m_keys.sign(bytes, 429600), false),
                 UpdateOutcome::Ok);
        QVERIFY(!quit);
        QCOMPARE(m_prefs->integer(QLatin1String(TaviUpdater::triedKey)).value(), 429600);
        QCOMPARE(launched.value(0), QStringLiteral("/bin/sh"));
        // the files change only after the app's process has ended
        QCOMPARE(readFile(installed.filePath(QStringLiteral("run"))), QByteArray("old"));
        // The child sleeps for one second, so the old content was still there above. The package
        // disappears last and therefore serves as the sign that the copy is complete; reading the
        // files sooner could catch them half done.
        WAIT_FOR(app.state() == QProcess::NotRunning, "the stand-in app to end");
        // The script removes the package once everything is copied.
        WAIT_FOR(!QFile::exists(package), "the install script to remove the package");
        QCOMPARE(readFile(installed.filePath(QStringLiteral("run"))), QByteArray("new"));
        QCOMPARE(readFile(installed.filePath(QStringLiteral("lib/x"))), QByteArray("lib"));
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
        // Four claims about the same bytes: no signature, one from another key, one over different
        // bytes, and a genuine one for build 429500. The last shows that a valid signature is not
        // enough, since an old signed package could otherwise be put back over a newer app.
        const QList<std::pair<qint64, QByteArray>> claims{
            {429600, QByteArray()},
            {429600, Keys().sign(bytes, 429600)},
            {429600, m_keys.sign(bytes + "x", 429600)},
            // signed for real, but not above the running build
            {429500, m_keys.sign(bytes, 429500)},
        };
        for (const auto& [build, sig] : claims) {
            // The package is written afresh in each pass because the refusal before it deleted the
            // file.
            writeFile(package, bytes);
            QCOMPARE(m_updater->apply(package, build, sig, true), UpdateOutcome::NotVerified);
            QVERIFY(!QFile::exists(package));
            // marked tried, so a start-up does not try it again
            QCOMPARE(m_prefs->integer(QLatin1String(TaviUpdater::triedKey)).value(), build);
        }
        QVERIFY(!launched);
        QCOMPARE(readFile(installed.filePath(QStringLiteral("run"))), QByteArray("old"));
    }

    // A package waiting from an earlier run is installed at most once, and only from our folder.
    void pendingPackageAtStart_data()
    {
        QTest::addColumn<Pending>("pending");
        QTest::addColumn<bool>("recordKept");
        QTest::addColumn<bool>("packageKept");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("scripts");
        // The columns say whether the stored record and the package survive the start, which
        // messages appear, and how many scripts start. An older build or a path outside the
        // updates folder loses the record but the file is left alone; a failed check loses both.
        QTest::newRow("older build") << Pending::OlderBuild << false << true << QStringList{} << 0;
        QTest::newRow("outside the updates folder")
            << Pending::OutsideFolder << false << true << QStringList{} << 0;
        QTest::newRow("tried already")
            << Pending::AlreadyTried << true << true << QStringList{} << 0;
        QTest::newRow("does not verify")
            << Pending::DoesNotVerify << false << false << QStringList{updating, notVerified} << 0;
        QTest::newRow("verifies") << Pending::Verifies << true << true << QStringList{updating}
                                  << 1;
    }
    void pendingPackageAtStart()
    {
        QFETCH(Pending, pending);
        QFETCH(bool, recordKept);
        QFETCH(bool, packageKept);
        QFETCH(QStringList, messages);
        QFETCH(int, scripts);
        QTemporaryDir elsewhere;
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}});
        qint64 build = 429600;
        QString path = m_updates->filePath(QStringLiteral("numerology-429600.zip"));
        QByteArray sig = m_keys.sign(bytes, build);
        // Just the build number in the record changes; the signature made above is still for
        // 429600. The row expects no message, so the package is turned down before an install is
        // announced.
        if (pending == Pending::OlderBuild)
            build = 429000;
        if (pending == Pending::OutsideFolder)
            path = elsewhere.filePath(QStringLiteral("numerology-429600.zip"));
        if (pending == Pending::AlreadyTried)
            m_prefs->setInteger(QLatin1String(TaviUpdater::triedKey), build);
        if (pending == Pending::DoesNotVerify)
            sig = Keys().sign(bytes, build);
        writeFile(path, bytes);
        const Json record{
            {"build", build}, {"path", path.toStdString()}, {"sig", sig.toStdString()}};
        m_prefs->setText(QLatin1String(TaviUpdater::readyKey),
                         QString::fromStdString(record.dump()));
        int launches = 0;
        // Returns the new count, which as a truth value is true from the first call on, so the
        // updater is told that the script started.
        m_updater->setLauncher([&](const QString&, const QStringList&) { return ++launches; });
        m_updater->setQuit([] {});
        QSignalSpy shown(m_updater.get(), &TaviUpdater::message);
        m_updater->taviCheckForUpdates();
        // an install starts 1.5 seconds after the announcement
        if (!messages.isEmpty())
            WAIT_FOR(shown.size() == messages.size() && launches == scripts,
                     "the announcement and the install that follows it");
        QStringList texts;
        for (const QList<QVariant>& m : shown)
            texts.append(m.at(0).toString());
        QCOMPARE(texts, messages);
        QCOMPARE(launches, scripts);
        QCOMPARE(m_prefs->contains(QLatin1String(TaviUpdater::readyKey)), recordKept);
        QCOMPARE(QFile::exists(path), packageKept);
        if (pending == Pending::DoesNotVerify) {
            QCOMPARE(m_prefs->integer(QLatin1String(TaviUpdater::triedKey)).value(), build);
            // the next start does not announce it again
            TaviUpdater next(*m_prefs, *m_registry, *m_http, *m_i18n, m_keys.publicKey);
            // The second updater on the same preferences plays the next start of the app. It has
            // the same updates folder, so the tried mark and the dropped record are what keep it
            // silent.
            next.setUpdatesFolder(m_updates->path());
            QSignalSpy nextShown(&next, &TaviUpdater::message);
            next.taviCheckForUpdates();
            QVERIFY(nextShown.isEmpty());
        }
    }

    void startupCheckDownloadsAndOffersARestart()
    {
        // The registry over http, the package over https with the test certificate trusted.
        FakeFamilyService service;
        FakeFamilyService tls(certificate, certificateKey);
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}});
        FakeRoute package;
        package.body = bytes;
        tls.setRoute("GET", "/pkg/numerology-429600.zip", package);
        const std::string zip =
            (tls.base() + QStringLiteral("/pkg/numerology-429600.zip")).toStdString();
        Json entry{{"build", 429600},
                   {"zip", zip},
                   {"size", bytes.size()},
                   {"sig", m_keys.sign(bytes, 429600).toStdString()}};
        FakeRoute registry;
        registry.body = registryWith(entry);
        service.setRoute("GET", "/static/tavi-apps.json", registry);
        // The registry set up by `init` has nothing to fetch from, so it is replaced by one that
        // points at this service. The updater has to follow, since it was built on the old
        // registry.
        m_registry = std::make_unique<TaviRegistry>(*m_prefs, *m_http, service.base());
        makeUpdater(m_keys.publicKey);
        QSignalSpy messages(m_updater.get(), &TaviUpdater::message);
        QSignalSpy ready(m_updater.get(), &TaviUpdater::readyToInstall);
        m_updater->taviCheckForUpdates();
        WAIT_FOR(!ready.isEmpty(), "the start-up download to be ready to install");
        QCOMPARE(tls.requests().size(), 1);
        QCOMPARE(m_updater->updateCount(), 1);
        QVERIFY(!messages.isEmpty());
        QCOMPARE(messages.last().at(0).toString(),
                 QStringLiteral("Update downloaded — it installs when you close the app."));
        QCOMPARE(messages.last().at(1).toInt(), 12000);
        QCOMPARE(messages.last().at(2).toString(), QStringLiteral("Restart now"));
        // The record is what lets a later run find the package again, so it must already be stored
        // when the ready signal has come.
        const auto record =
            parseReadyRecord(m_prefs->text(QLatin1String(TaviUpdater::readyKey)).value());
        QVERIFY(record);
        QCOMPARE(record->build, 429600);
        // Closing the app installs it.
        QTemporaryDir installed;
        writeFile(installed.filePath(QStringLiteral("run")), "old");
        QStringList launched;
        m_updater->setLauncher([&](const QString& program, const QStringList& args) {
            launched = QStringList{program} + args;
            return true;
        });
        m_updater->setApplication(installed.path(), installed.filePath(QStringLiteral("run")), 1);
        // No user action comes before this: closing the app is enough to start the script for the
        // waiting package. The build is then marked as tried, so the next start does not install
        // it again.
        m_updater->installOnExit();
        QCOMPARE(launched.value(0), QStringLiteral("/bin/sh"));
        QCOMPARE(m_prefs->integer(QLatin1String(TaviUpdater::triedKey)).value(), 429600);
        // A second check in the same run does nothing: nothing is fetched, nothing announced.
        const qsizetype shownBefore = messages.size();
        m_updater->taviCheckForUpdates();
        QCOMPARE(ready.size(), 1);
        QCOMPARE(messages.size(), shownBefore);
        QCOMPARE(m_http->inFlight(), 0);
        QCOMPARE(tls.requests().size(), 1);
    }

    void startupCheckDropsATamperedPackage()
    {
        FakeFamilyService service;
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}});
        Json entry{{"build", 429600},
                   {"zip", "https://example.invalid/numerology-429600.zip"},
                   {"size", bytes.size()},
                   {"sig", Keys().sign(bytes, 429600).toStdString()}};
        FakeRoute registry;
        registry.body = registryWith(entry);
        service.setRoute("GET", "/static/tavi-apps.json", registry);
        m_registry = std::make_unique<TaviRegistry>(*m_prefs, *m_http, service.base());
        makeUpdater(m_keys.publicKey);
        const QString package = m_updates->filePath(QStringLiteral("numerology-429600.zip"));
        // A file of the announced length already lies in the updates folder, so the download takes
        // it as done, and the address in the entry, which can never resolve, does not matter. The
        // signature check still runs on the file, finds another key's signature and removes it.
        writeFile(package, bytes);
        QSignalSpy messages(m_updater.get(), &TaviUpdater::message);
        m_updater->taviCheckForUpdates();
        WAIT_FOR(!QFile::exists(package), "the tampered package to be removed");
        // The start-up check runs without being asked for, so a package that fails it is dropped
        // without a message, and no ready record is left to install from.
        QVERIFY(messages.isEmpty());
        QVERIFY(!m_prefs->contains(QLatin1String(TaviUpdater::readyKey)));
    }

    // Each way an update can be attacked, tried through the start-up check and the Update
    // button: refused with the true message, and nothing written outside the updates folder.
    void attacks_data()
    {
        QTest::addColumn<Attack>("attack");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("message"); // the last one shown; empty: no failure shown
        QTest::addColumn<int>("scripts");
        // `scripts` counts the install scripts started by the end of the row, including the exit
        // of the app. Rows that are not offered never reach the download and so show no failure.
        QTest::newRow("older package announced as newer")
            << Attack::OlderPackageAsNewer << true << notVerified << 0;
        QTest::newRow("same package re-announced as another build")
            << Attack::Reannounced << true << notVerified << 0;
        QTest::newRow("signed for another app") << Attack::OtherApp << true << notVerified << 0;
        QTest::newRow("signed for another platform")
            << Attack::OtherPlatform << true << notVerified << 0;
        QTest::newRow("wrong length signed") << Attack::WrongLength << true << notVerified << 0;
        QTest::newRow("flipped byte") << Attack::FlippedByte << true << notVerified << 0;
        // The four rows from here are turned down before any download: there is no signature or
        // key to verify with, or no acceptable size to hold the transfer to.
        QTest::newRow("no sig") << Attack::NoSig << false << QString() << 0;
        QTest::newRow("empty key") << Attack::EmptyKey << false << QString() << 0;
        QTest::newRow("no size") << Attack::NoSize << false << QString() << 0;
        QTest::newRow("size past the hard limit")
            << Attack::SizePastLimit << false << QString() << 0;
        // Too many bytes count as a failed verification and too few as a failed download, because
        // a short answer can also come from a lost connection.
        QTest::newRow("answer larger than announced")
            << Attack::LargerThanAnnounced << true << notVerified << 0;
        QTest::newRow("answer without length running past the size")
            << Attack::LargerWithoutLength << true << notVerified << 0;
        QTest::newRow("truncated body") << Attack::TruncatedBody << true << couldNotDownload << 0;
        // In this row and the four after it the signature is good; the archive or the updates
        // folder is what fails, so the message speaks of installing.
        QTest::newRow("zip with an escaping entry")
            << Attack::EscapingEntry << true << notInstalled << 0;
        QTest::newRow("truncated zip, signed") << Attack::TruncatedZip << true << notInstalled << 0;
        QTest::newRow("updates folder of another user")
            << Attack::ForeignFolder << true << notInstalled << 0;
        QTest::newRow("updates folder others can write")
            << Attack::WorldWritableFolder << true << notInstalled << 0;
        QTest::newRow("updates folder is a link")
            << Attack::LinkedFolder << true << notInstalled << 0;
        QTest::newRow("Update pressed during the start-up download")
            << Attack::UpdateDuringStartup << true << QString() << 1;
        QTest::newRow("Restart now, then exit")
            << Attack::RestartThenExit << true << QString() << 1;
    }
    void attacks()
    {
        QFETCH(Attack, attack);
        QFETCH(bool, offered);
        QFETCH(QString, message);
        QFETCH(int, scripts);

        QTemporaryDir root;
        // The folders the test works in lie under one root, so two listings of it show each path
        // that was added there.
        const QString updates = root.filePath(QStringLiteral("updates"));
        const QString app = root.filePath(QStringLiteral("app"));
        writeFile(app + QStringLiteral("/run"), "old");
        FakeFamilyService service;
        FakeFamilyService tls(certificate, certificateKey);
        const QString url = tls.base() + QStringLiteral("/pkg/numerology-429600.zip");
        QByteArray package = makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}});
        // A consistent, correctly signed entry is the starting point; the cases below change it,
        // the answer, the key or the folder.
        Json entry = m_keys.entry(package, 429600, url);
        FakeRoute route;
        route.body = package;
        QByteArray key = m_keys.publicKey;
        const QString otherPlatform =
            updatePlatform() == u"linux" ? QStringLiteral("windows") : QStringLiteral("linux");
        const QByteArray native = QFile::encodeName(updates);
        switch (attack) {
        case Attack::OlderPackageAsNewer:
            // The entry still says 429600, but the signature was made for 429500. Since the build
            // is part of the signed statement, the check for 429600 fails.
            entry["sig"] = m_keys.sign(package, 429500).toStdString();
            break;
        case Attack::Reannounced:
            // The reverse case: the signature stays for 429600 while the entry claims 429700, as
            // if a package the user already has were offered again as news.
            entry["build"] = 429700;
            break;
        case Attack::OtherApp:
            entry["sig"] = m_keys.sign(package, 429600, QStringLiteral("vastu")).toStdString();
            break;
        case Attack::OtherPlatform:
            entry["sig"] = m_keys.sign(package, 429600, thisAppId, otherPlatform).toStdString();
            break;
        case Attack::WrongLength:
            entry["sig"] =
                m_keys.sign(package, 429600, thisAppId, updatePlatform(), package.size() - 1)
                    .toStdString();
            break;
        case Attack::FlippedByte:
            route.body[route.body.size() / 2] = char(route.body[route.body.size() / 2] ^ 1);
            break;
        case Attack::NoSig:
            entry.erase("sig");
            break;
        case Attack::EmptyKey:
            key.clear();
            break;
        case Attack::NoSize:
            entry.erase("size");
            break;
        case Attack::SizePastLimit:
            entry["size"] = maxPackageBytes + 1;
            break;
        case Attack::LargerThanAnnounced:
            // Adds 65,536 bytes after the true package. Here the answer can state its length, so
            // the excess may be noticed before the body is read; the next case leaves the length
            // out, and the bytes have to be counted as they come.
            route.body += QByteArray(64 * 1024, 'x');
            break;
        case Attack::LargerWithoutLength:
            route.body += QByteArray(64 * 1024, 'x');
            route.sendLength = false;
            break;
        case Attack::TruncatedBody:
            route.truncateAt = int(package.size() / 2);
            break;
        case Attack::EscapingEntry:
        case Attack::TruncatedZip:
            // Cut inside the data of an entry that does not compress.
            package =
                attack == Attack::TruncatedZip
                    ? makeZip({{"Numerology/", {}}, {"Numerology/run", noise(8192)}}).left(4096)
                    : makeZip({{"Numerology/", {}}, {"Numerology/../../../evil", "x"}});
            // The entry is signed again over the damaged archive, so size, hash and signature are
            // all in order. What has to stop these two is the unpacking itself.
            route.body = package;
            entry = m_keys.entry(package, 429600, url);
            break;
        case Attack::ForeignFolder:
            QVERIFY(::mkdir(native.constData(), 0700) == 0);
            if (::chown(native.constData(), 65534, 65534) != 0)
                QSKIP("making a folder of another user needs root");
            break;
        case Attack::WorldWritableFolder:
            QVERIFY(::mkdir(native.constData(), 0700) == 0);
            QVERIFY(::chmod(native.constData(), 0777) == 0);
            break;
        case Attack::LinkedFolder:
            QVERIFY(QDir().mkdir(root.filePath(QStringLiteral("private")),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            QVERIFY(QFile::link(root.filePath(QStringLiteral("private")), updates));
            break;
        case Attack::UpdateDuringStartup:
            // Sends the package in pieces of 16 bytes, 60 ms apart. A package of 320 bytes would
            // take 20 pieces and over a second, which leaves time to press Update while the
            // start-up download is running.
            route.dripBytes = 16;
            route.dripMs = 60;
            break;
        case Attack::RestartThenExit:
            break;
        }
        tls.setRoute("GET", "/pkg/numerology-429600.zip", route);
        FakeRoute registry;
        registry.body = registryWith(entry);
        service.setRoute("GET", "/static/tavi-apps.json", registry);
        m_registry = std::make_unique<TaviRegistry>(*m_prefs, *m_http, service.base());
        makeUpdater(key);
        // `makeUpdater` has just set a folder of its own; this replaces it with the one that the
        // cases above may have prepared under `root`.
        m_updater->setUpdatesFolder(updates);
        int launches = 0;
        m_updater->setLauncher([&](const QString&, const QStringList&) { return ++launches; });
        int quits = 0;
        m_updater->setQuit([&] { ++quits; });
        m_updater->setApplication(app, app + QStringLiteral("/run"), 1);
        // Taken after the setup, so that folders made by the cases above do not count as changes.
        const QStringList before = tree(root.path());
        QSignalSpy messages(m_updater.get(), &TaviUpdater::message);
        QSignalSpy ready(m_updater.get(), &TaviUpdater::readyToInstall);

        // The start-up check, then the family page's check, answered by the same registry fetch.
        m_updater->taviCheckForUpdates();
        std::optional<TaviUpdate> offer;
        CHECKED(selfUpdate(offer));
        QCOMPARE(offer.has_value(), offered);
        QCOMPARE(m_updater->updateCount(), offered ? 1 : 0);
        if (!offer) {
            QVERIFY(tls.requests().isEmpty());
        } else if (attack == Attack::RestartThenExit) {
            WAIT_FOR(!ready.isEmpty(), "the start-up download to be ready to install");
            // `restartNow` starts the script for the downloaded package, and the `installOnExit`
            // further down must not start it a second time: one script and one quit are expected
            // in total.
            m_updater->restartNow();
        } else {
            // The partial file shows that the start-up download is still running; had it ended,
            // the row would not test two requests for one package.
            if (attack == Attack::UpdateDuringStartup)
                QVERIFY(QFile::exists(updates + QStringLiteral("/numerology-429600.zip.part")));
            QList<double> fractions;
            Answer<bool> done;
            m_updater->runTaviUpdate(
                *offer, [&](double f) { fractions.append(f); }, done.receiver());
            WAIT_FOR(done.arrived(), "the update to end");
            QCOMPARE(*done, scripts > 0);
            if (attack == Attack::UpdateDuringStartup) {
                // One request in total: the Update button joined the running download instead of
                // starting its own, and its progress still reached 1.0.
                QCOMPARE(tls.requests().size(), 1);
                QVERIFY(!fractions.isEmpty());
                QCOMPARE(fractions.last(), 1.0);
            }
        }
        // The app closes.
        m_updater->installOnExit();
        // The exit must neither revive a refused package nor run an accepted one twice, so the
        // counts are read after it.
        QCOMPARE(launches, scripts);
        QCOMPARE(quits, scripts);

        QStringList shown;
        for (const QList<QVariant>& m : messages)
            shown.append(m.at(0).toString());
        if (message.isEmpty()) {
            for (const QString& failure : {couldNotDownload, notVerified, notInstalled})
                QVERIFY2(!shown.contains(failure), qPrintable(shown.join(u'|')));
        } else {
            // `value` gives an empty text when nothing was shown, so the comparison fails in the
            // normal way where an index of -1 would stop the program.
            QCOMPARE(shown.value(shown.size() - 1), message);
        }
        QCOMPARE(readFile(app + QStringLiteral("/run")), QByteArray("old"));
        const QStringList after = tree(root.path());
        // The list names what may exist afterwards, with `private` as the target of the linked
        // folder; a path below `private` would mean that something was written through the link.
        for (const QString& path : after) {
            const bool allowed = path == u"app" || path == u"app/run" || path == u"updates" ||
                                 path.startsWith(u"updates/") || path == u"private";
            QVERIFY2(allowed, qPrintable(path));
        }
        // A package that did not lead to a script must not stay under its final name, where a
        // later start could take it for a finished download.
        if (scripts == 0)
            QVERIFY(!QFile::exists(updates + QStringLiteral("/numerology-429600.zip")));
        if (attack == Attack::ForeignFolder || attack == Attack::WorldWritableFolder ||
            attack == Attack::LinkedFolder)
            QCOMPARE(after, before); // not even a file in the refused folder
    }

    // The signing tool's key and entry are what the app takes: the offer and the statement.
    void signingTool()
    {
        QTemporaryDir dir;
        const QString key = dir.filePath(QStringLiteral("update.key"));
        // A refusal is an exit code the tool chose; a tool that hangs or crashes fails the test.
        int code = -1;
        QByteArray printed;
        // Runs the tool to its end and leaves exit code and output in the two variables above. The
        // output is trimmed, because it is compared and parsed as one text without the closing
        // line break.
        const auto run = [&](const QStringList& args) {
            QProcess tool;
            tool.start(QStringLiteral(SIGN_UPDATE_PATH), args);
            WAIT_FOR(tool.state() == QProcess::NotRunning, "the signing tool to end");
            QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
            code = tool.exitCode();
            printed = tool.readAllStandardOutput().trimmed();
        };
        CHECKED(run({QStringLiteral("keygen"), key}));
        QCOMPARE(code, 0);
        const QByteArray publicKey = printed;
        QVERIFY(update_signing::usablePublicKey(publicKey.toStdString()));
        // Masks out reading and writing by the owner and expects nothing to remain, so a key file
        // that the group or others can read fails.
        QCOMPARE(QFile::permissions(key) &
                     ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
                 QFile::Permissions());
        const QByteArray secret = readFile(key);
        CHECKED(run({QStringLiteral("keygen"), key}));
        QVERIFY(code != 0); // never over an existing key
        QCOMPARE(readFile(key), secret);
        CHECKED(run({QStringLiteral("public-key"), key}));
        QCOMPARE(printed, publicKey);

        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}});
        const QString package = dir.filePath(QStringLiteral("numerology-429600.zip"));
        writeFile(package, bytes);
        CHECKED(
            run({QStringLiteral("sign"), QStringLiteral("--key"), key, QStringLiteral("--package"),
                 package, QStringLiteral("--build"), QStringLiteral("429600"),
                 QStringLiteral("--url"), QStringLiteral("https://x/numerology-429600.zip")}));
        QCOMPARE(code, 0);
        const Json entry = Json::parse(printed.toStdString(), nullptr, false);
        const auto offer = taviOffer(appWith(entry), thisBuild);
        QVERIFY(offer);
        QCOMPARE(offer->build, 429600);
        QCOMPARE(offer->size, bytes.size());
        QCOMPARE(offer->zip, QStringLiteral("https://x/numerology-429600.zip"));
        QFile file(package);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        QVERIFY(verifyPackage(file, 429600, offer->signature, publicKey));
        QVERIFY(!verifyPackage(file, 429700, offer->signature, publicKey));
        // what the tool refuses to sign
        CHECKED(
            run({QStringLiteral("sign"), QStringLiteral("--key"), key, QStringLiteral("--package"),
                 package, QStringLiteral("--build"), QStringLiteral("429600"),
                 QStringLiteral("--url"), QStringLiteral("http://x/numerology-429600.zip")}));
        QVERIFY(code != 0);
        // The package is passed as the key here; a file that holds no key must be refused and must
        // not be signed with.
        CHECKED(run({QStringLiteral("sign"), QStringLiteral("--key"), package,
                     QStringLiteral("--package"), package, QStringLiteral("--build"),
                     QStringLiteral("429600"), QStringLiteral("--url"),
                     QStringLiteral("https://x/numerology-429600.zip")}));
        QVERIFY(code != 0);
    }

    // A release signed the way tools/sign_update signs it installs end to end.
    void installsASignedReleaseEndToEnd()
    {
        QTemporaryDir root;
        const QString installed = root.filePath(QStringLiteral("app"));
        writeFile(installed + QStringLiteral("/run"), "old");
        writeFile(installed + QStringLiteral("/keep"), "mine");
        FakeFamilyService service;
        FakeFamilyService tls(certificate, certificateKey);
        const QByteArray bytes =
            makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}, {"Numerology/lib/x", "lib"}});
        FakeRoute route;
        route.body = bytes;
        tls.setRoute("GET", "/pkg/numerology-429600.zip", route);
        FakeRoute registry;
        registry.body = registryWith(
            m_keys.entry(bytes, 429600, tls.base() + QStringLiteral("/pkg/numerology-429600.zip")));
        service.setRoute("GET", "/static/tavi-apps.json", registry);
        m_registry = std::make_unique<TaviRegistry>(*m_prefs, *m_http, service.base());
        makeUpdater(m_keys.publicKey);
        const QString updates = root.filePath(QStringLiteral("updates"));
        m_updater->setUpdatesFolder(updates);
        // A child process stands in for the running app; the real install script runs.
        QProcess app;
        app.start(QStringLiteral("/bin/sleep"), {QStringLiteral("1")});
        QVERIFY(app.waitForStarted());
        m_updater->setApplication(installed, installed + QStringLiteral("/run"), app.processId());
        bool quit = false;
        m_updater->setQuit([&] { quit = true; });
        std::optional<TaviUpdate> offer;
        CHECKED(selfUpdate(offer));
        QVERIFY(offer);
        Answer<bool> done;
        m_updater->runTaviUpdate(*offer, {}, done.receiver());
        WAIT_FOR(done.arrived(), "the update to end");
        QVERIFY(*done);
        QVERIFY(quit);
        struct stat st;
        QVERIFY(::lstat(QFile::encodeName(updates).constData(), &st) == 0);
        // The updater had to create this folder itself, since the test only named it; it must come
        // out private to the user.
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        WAIT_FOR(app.state() == QProcess::NotRunning, "the stand-in app to end");
        const QString package = updates + QStringLiteral("/numerology-429600.zip");
        WAIT_FOR(!QFile::exists(package), "the install script to remove the package");
        QCOMPARE(readFile(installed + QStringLiteral("/run")), QByteArray("new"));
        QCOMPARE(readFile(installed + QStringLiteral("/lib/x")), QByteArray("lib"));
        QCOMPARE(readFile(installed + QStringLiteral("/keep")), QByteArray("mine"));
    }

    // Only a folder of the user's own is updated in place; the package manager keeps the rest.
    void installFolders_data()
    {
        QTest::addColumn<Install>("install");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("own private folder") << Install::OwnFolder << true;
        QTest::newRow("own folder others read") << Install::OthersRead << true;
        // Where the group or others can write, the files of the app could be exchanged by someone
        // else, so such a folder is not treated as the user's own.
        QTest::newRow("group can write") << Install::GroupWritable << false;
        QTest::newRow("others can write") << Install::WorldWritable << false;
        QTest::newRow("another user's") << Install::Foreign << false;
        QTest::newRow("a link to an own folder") << Install::Link << false;
        QTest::newRow("no executable") << Install::NoExecutable << false;
        QTest::newRow("executable is a link") << Install::ExecutableIsLink << false;
        QTest::newRow("executable in another folder") << Install::ExecutableElsewhere << false;
        QTest::newRow("system folder") << Install::SystemFolder << false;
    }
    void installFolders()
    {
        QFETCH(Install, install);
        QFETCH(bool, inPlace);
        QTemporaryDir dir;
        QString folder = dir.filePath(QStringLiteral("app"));
        QString exe = folder + QStringLiteral("/numerology");
        const QByteArray native = QFile::encodeName(folder);
        // The starting point is a good install: a private folder with its executable inside. The
        // cases then change it or name another place.
        QVERIFY(::mkdir(native.constData(), 0700) == 0);
        writeFile(exe, "app");
        switch (install) {
        case Install::OwnFolder:
            break;
        case Install::OthersRead:
            QVERIFY(::chmod(native.constData(), 0755) == 0);
            break;
        case Install::GroupWritable:
        case Install::WorldWritable:
            QVERIFY(::chmod(native.constData(), install == Install::GroupWritable ? 0770 : 0777) ==
                    0);
            break;
        case Install::Foreign:
            if (::chown(native.constData(), 65534, 65534) != 0)
                QSKIP("making a folder of another user needs root");
            break;
        case Install::Link:
            // The folder behind the link is the good one from above, so the row fails for the link
            // itself.
            QVERIFY(QFile::link(folder, dir.filePath(QStringLiteral("linked"))));
            folder = dir.filePath(QStringLiteral("linked"));
            exe = folder + QStringLiteral("/numerology");
            break;
        case Install::NoExecutable:
            QVERIFY(QFile::remove(exe));
            break;
        case Install::ExecutableIsLink:
            writeFile(dir.filePath(QStringLiteral("real")), "app");
            QVERIFY(QFile::remove(exe));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("real")), exe));
            break;
        case Install::ExecutableElsewhere:
            exe = dir.filePath(QStringLiteral("numerology"));
            writeFile(exe, "app");
            break;
        case Install::SystemFolder:
            // Wherever the package manager installed it, whoever may write there.
            folder = QStringLiteral("/usr/bin");
            exe = QStringLiteral("/usr/bin/env");
            break;
        }
        // The free function and the updater have to give the same answer for the same folder and
        // executable.
        QCOMPARE(userFolderInstall(folder, exe), inPlace);
        m_updater->setApplication(folder, exe, 1);
        QCOMPARE(m_updater->updatesInPlace(), inPlace);
    }

    // A system install is never offered an update, nor installs one left from earlier.
    void systemInstallIsLeftToThePackageManager()
    {
        FakeFamilyService service;
        FakeFamilyService tls(certificate, certificateKey);
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/numerology", "new"}});
        FakeRoute route;
        route.body = bytes;
        tls.setRoute("GET", "/pkg/numerology-429600.zip", route);
        FakeRoute registry;
        registry.body = registryWith(
            m_keys.entry(bytes, 429600, tls.base() + QStringLiteral("/pkg/numerology-429600.zip")));
        service.setRoute("GET", "/static/tavi-apps.json", registry);
        m_registry = std::make_unique<TaviRegistry>(*m_prefs, *m_http, service.base());
        makeUpdater(m_keys.publicKey);
        int launches = 0;
        m_updater->setLauncher([&](const QString&, const QStringList&) { return ++launches; });
        m_updater->setQuit([] {});
        m_updater->setApplication(QStringLiteral("/usr/bin"), QStringLiteral("/usr/bin/env"), 1);
        // A package downloaded while the copy was the user's, waiting to be installed.
        const QString package = m_updates->filePath(QStringLiteral("numerology-429600.zip"));
        writeFile(package, bytes);
        // The record and its package are otherwise fit to install: newer build, right folder,
        // valid signature. The place of the installation is then the reason left to drop the
        // record.
        const Json record{{"build", 429600},
                          {"path", package.toStdString()},
                          {"sig", m_keys.sign(bytes, 429600).toStdString()}};
        m_prefs->setText(QLatin1String(TaviUpdater::readyKey),
                         QString::fromStdString(record.dump()));
        QSignalSpy messages(m_updater.get(), &TaviUpdater::message);

        m_updater->taviCheckForUpdates();
        std::optional<TaviUpdate> offer;
        CHECKED(selfUpdate(offer));
        QVERIFY(!offer);
        QCOMPARE(m_updater->updateCount(), 0);
        QVERIFY(tls.requests().isEmpty());
        QVERIFY(!service.requests().isEmpty()); // the registry itself was read
        QVERIFY(!m_prefs->contains(QLatin1String(TaviUpdater::readyKey)));
        QVERIFY(messages.isEmpty());

        QCOMPARE(m_updater->apply(package, 429600, m_keys.sign(bytes, 429600), true),
                 UpdateOutcome::SystemInstall);
        QCOMPARE(launches, 0);
        QCOMPARE(updateFailureMessage(UpdateOutcome::SystemInstall, *m_i18n), systemInstall);
    }

    // The copy writes only inside the application folder: a link or a file of the other kind
    // where the package writes refuses the update before any script runs.
    void copyStaysInTheAppFolder_data()
    {
        QTest::addColumn<Blocker>("blocker");
        QTest::newRow("link to a file outside") << Blocker::LinkToFile;
        QTest::newRow("link to a folder outside") << Blocker::LinkToFolder;
        QTest::newRow("file where the package has a folder") << Blocker::FileWhereFolder;
        QTest::newRow("folder where the package has a file") << Blocker::FolderWhereFile;
    }
    void copyStaysInTheAppFolder()
    {
        QFETCH(Blocker, blocker);
        QTemporaryDir root;
        const QString installed = root.filePath(QStringLiteral("app"));
        const QString outside = root.filePath(QStringLiteral("outside"));
        writeFile(installed + QStringLiteral("/keep"), "mine");
        // The outside files bear the names the package writes, `run` and `x`. If the copy went
        // through a link, "theirs" would turn into the package's content and the checks at the end
        // would see it.
        writeFile(outside + QStringLiteral("/run"), "theirs");
        writeFile(outside + QStringLiteral("/x"), "theirs");
        QString exe = installed + QStringLiteral("/run");
        switch (blocker) {
        case Blocker::LinkToFile:
            QVERIFY(QFile::link(outside + QStringLiteral("/run"), exe));
            // An executable that is a link would already be refused as an install folder. Naming
            // `keep` instead lets the test get as far as the copy check; the last case below does
            // the same.
            exe = installed + QStringLiteral("/keep");
            break;
        case Blocker::LinkToFolder:
            writeFile(exe, "old");
            QVERIFY(QFile::link(outside, installed + QStringLiteral("/lib")));
            break;
        case Blocker::FileWhereFolder:
            writeFile(exe, "old");
            writeFile(installed + QStringLiteral("/lib"), "a file");
            break;
        case Blocker::FolderWhereFile:
            QVERIFY(QDir().mkpath(exe));
            exe = installed + QStringLiteral("/keep");
            break;
        }
        const QByteArray bytes =
            makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}, {"Numerology/lib/x", "lib"}});
        const QString package = m_updates->filePath(QStringLiteral("numerology-429600.zip"));
        writeFile(package, bytes);
        int launches = 0;
        m_updater->setLauncher([&](const QString&, const QStringList&) { return ++launches; });
        m_updater->setApplication(installed, exe, 1);
        // Makes sure that the refusal below comes from the item in the way and not from the folder
        // as a whole.
        QVERIFY(m_updater->updatesInPlace());
        // The package lies in the separate updates folder, so its removal does not show in this
        // listing.
        const QStringList before = tree(root.path());
        QCOMPARE(m_updater->apply(package, 429600, m_keys.sign(bytes, 429600), false),
                 UpdateOutcome::UnsafeAppFolder);
        QCOMPARE(launches, 0);
        QCOMPARE(readFile(outside + QStringLiteral("/run")), QByteArray("theirs"));
        QCOMPARE(readFile(outside + QStringLiteral("/x")), QByteArray("theirs"));
        // Nothing staged stays behind, and the package that cannot go in is not kept.
        QVERIFY(!QFile::exists(package));
        QCOMPARE(tree(root.path()), before);
        QCOMPARE(updateFailureMessage(UpdateOutcome::UnsafeAppFolder, *m_i18n), notInstalled);
    }

    // A link put in the application folder after the check is replaced, not written through.
    void scriptReplacesALinkInsteadOfFollowingIt()
    {
        QProcess app;
        app.start(QStringLiteral("/bin/sleep"), {QStringLiteral("1")});
        QVERIFY(app.waitForStarted());
        QTemporaryDir root;
        const QString installed = root.filePath(QStringLiteral("app"));
        const QString victim = root.filePath(QStringLiteral("outside/victim"));
        writeFile(installed + QStringLiteral("/run"), "old");
        writeFile(victim, "theirs");
        const QByteArray bytes = makeZip({{"Numerology/", {}}, {"Numerology/run", "new"}});
        const QString package = m_updates->filePath(QStringLiteral("numerology-429600.zip"));
        writeFile(package, bytes);
        m_updater->setLauncher([](const QString& program, const QStringList& args) {
            return QProcess::startDetached(program, args);
        });
        m_updater->setApplication(installed, installed + QStringLiteral("/run"), app.processId());
        QCOMPARE(m_updater->apply(package, 429600, m_keys.sign(bytes, 429600), false),
                 UpdateOutcome::Ok);
        // The script waits for the app to end; meanwhile the executable becomes a link.
        QVERIFY(QFile::remove(installed + QStringLiteral("/run")));
        // The link is put in place only after `apply` has approved the folder, so the check made
        // there cannot see it; the script itself has to cope.
        QVERIFY(QFile::link(victim, installed + QStringLiteral("/run")));
        QVERIFY(app.waitForFinished(5000));
        QVERIFY(QTest::qWaitFor([&] { return !QFile::exists(package); }, 10000));
        QCOMPARE(readFile(victim), QByteArray("theirs"));
        // The content alone would not tell: reading through a link would also give "new" if the
        // victim had been overwritten. That is why the victim, the kind of file and the content
        // are checked separately.
        QVERIFY(!QFileInfo(installed + QStringLiteral("/run")).isSymLink());
        QCOMPARE(readFile(installed + QStringLiteral("/run")), QByteArray("new"));
    }

    void scriptQuotesPaths()
    {
        const QString script =
            posixApplyScript(QStringLiteral("/opt/O'Neil app"), QStringLiteral("/opt/x"), 7, true,
                             QStringLiteral("/tmp/s"), QStringLiteral("/tmp/p.zip"));
        // A single-quoted shell string cannot hold an apostrophe, so the string is closed, an
        // escaped apostrophe added and the string opened again: the one apostrophe in the path
        // becomes the four characters '\''. The path also has a space, which the quotes keep in
        // one piece.
        QVERIFY(script.contains(QStringLiteral("dest='/opt/O'\\''Neil app'")));
        QVERIFY(script.contains(QStringLiteral("\"$exe\"")));
    }
};

// No display is needed, as messages are signals and not windows; the event loop is, for requests,
// processes and the delayed install.
QTEST_GUILESS_MAIN(TestTaviUpdate)
#include "tst_tavi_update.moc"
