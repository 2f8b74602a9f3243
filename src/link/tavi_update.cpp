/*
 * Compares the registry's release entry with the running build, downloads a newer package, checks
 * its detached signature and leaves the copying to a script that waits for the app to end.
 * taviCheckForUpdates stores a verified package both in the preferences and in m_onExit. The
 * restart action and installOnExit use m_onExit, while pendingAtStart picks the stored record up
 * in a later run. These paths and runTaviUpdate meet in apply, which verifies again before it
 * unpacks. The tried build saved just before the launch keeps pendingAtStart from repeating an
 * update that did not take.
 */
#include "tavi_update.h"

#include "json_number.h"
#include "notifier.h"
#include "preferences.h"
#include "tavi_content.h"
#include "tavi_link.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>
#include <QTimer>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

namespace numerology {

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

// The choice is made at compile time: any build that is not for Windows reads the Linux entry.
std::optional<Json> releaseEntry(const TaviApp& app)
{
#ifdef Q_OS_WIN
    return app.windows;
#else
    return app.linuxRelease;
#endif
}

namespace {

/// A whole number member: 0 when absent; nullopt when present but not a number.
std::optional<qint64> number(const Json& entry, const char* key)
{
    const auto it = entry.find(key);
    // An explicit null counts as absent. For "size" the resulting 0 means unknown to download,
    // which then skips its length checks.
    if (it == entry.end() || it->is_null())
        return 0;
    return wholeNumber(*it);
}

// Makes a PowerShell single-quoted literal, in which only the quote itself is special and is
// doubled: it's becomes 'it''s'.
QString quoted(QString value)
{
    value.replace(u'\'', u"''"_s);
    return u"'"_s + value + u"'"_s;
}

// A POSIX shell has no escape inside single quotes, so each quote closes the string, adds an
// escaped one and opens it again: it's becomes 'it'\''s'.
QString shQuoted(QString value)
{
    value.replace(u"'"_s, u"'\\''"_s);
    return u"'"_s + value + u"'"_s;
}

} // namespace

// Gives an offer only for a strictly newer build with an https package; a malformed entry is
// treated like no update rather than reported.
std::optional<TaviUpdate> taviOffer(const TaviApp& app, qint64 build)
{
    const std::optional<Json> entry = releaseEntry(app);
    if (!entry)
        return std::nullopt;
    const std::optional<qint64> remote = number(*entry, "build");
    const std::optional<qint64> size = number(*entry, "size");
    // An equal build is no update: with build 500 installed, a remote 500 gives nothing and 501
    // goes on.
    if (!remote || !size || build >= *remote)
        return std::nullopt;
    const auto zip = entry->find("zip");
    if (zip == entry->end() || !zip->is_string())
        return std::nullopt;
    const QString url = QString::fromStdString(zip->get<std::string>());
    if (!url.startsWith(u"https://"_s) || url.size() <= 8)
        return std::nullopt;
    TaviUpdate u;
    u.app = app;
    u.build = *remote;
    u.size = *size;
    u.zip = url;
    // A missing signature does not stop the offer, but u.signature then stays empty and
    // verifyPackage refuses the package later.
    const auto sig = entry->find("sig");
    if (sig != entry->end() && sig->is_string())
        u.signature = QByteArray::fromStdString(sig->get<std::string>());
    return u;
}

// The build number counts minutes from the start of 2026 in UTC, and 330 minutes are added before
// the date is taken. Build 1109 gives 23:59 on 01-01-2026, and build 1110 reaches 1440 minutes, so
// it shows 02-01-2026.
QString taviBuildDate(qint64 build)
{
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    return start.addSecs((build + 330) * 60).date().toString(u"dd-MM-yyyy"_s);
}

// Builds the Windows script as text. The script clears $work and expands the zip again, so what it
// copies comes from the zip and not from the folder that apply unpacked. Values enter only through
// the quoted assignments in the first line; later lines use the variables.
QString taviApplyScript(const QString& appFolder, const QString& exePath, qint64 pid, bool restart,
                        const QString& staging, const QString& package)
{
    // The wait ignores errors because the process may already be gone. Robocopy exit codes below 8
    // are forms of success, so only 8 and above throw. /E adds and overwrites but does not delete,
    // so files absent from the package stay in $dest. After an error the zip is kept and the
    // reason goes into a log beside it.
    QStringList lines{
        u"$zip = "_s + quoted(package) + u"; $work = "_s + quoted(staging) + u"; $dest = "_s +
            quoted(appFolder) + u"; $exe = "_s + quoted(exePath),
        u"Wait-Process -Id "_s + QString::number(pid) +
            u" -Timeout 120 -ErrorAction SilentlyContinue"_s,
        u"Start-Sleep -Milliseconds 700"_s,
        u"try {"_s,
        u"  if (Test-Path -LiteralPath $work) { Remove-Item -LiteralPath $work -Recurse -Force }"_s,
        u"  Expand-Archive -LiteralPath $zip -DestinationPath $work -Force -ErrorAction Stop"_s,
        u"  $src = Get-ChildItem -LiteralPath $work -Directory | Select-Object -First 1"_s,
        u"  if (-not $src) { throw \"empty update\" }"_s,
        u"  robocopy $src.FullName $dest /E /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null"_s,
        u"  if ($LASTEXITCODE -ge 8) { throw \"copy failed (robocopy $LASTEXITCODE)\" }"_s,
        u"  Remove-Item -LiteralPath $work -Recurse -Force; Remove-Item -LiteralPath $zip -Force"_s,
        u"} catch { Add-Content -LiteralPath ($zip + \".log\") -Value (\"\" + (Get-Date) + \" \" + $_) }"_s,
    };
    // This line stands after the try block, so the app is started again even when the copy failed.
    if (restart)
        lines.append(u"Start-Process -FilePath $exe"_s);
    QString text;
    for (const QString& line : lines)
        text += line + u"\r\n"_s;
    return text;
}

// Builds the shell script for other systems. It copies from the staging folder that unpackPackage
// filled, so it needs no unzip tool. The kill -0 in its wait loop sends no signal and only asks
// whether the process still exists.
QString posixApplyScript(const QString& appFolder, const QString& exePath, qint64 pid, bool restart,
                         const QString& staging, const QString& package)
{
    QString s = u"#!/bin/sh\n"_s;
    s += u"zip="_s + shQuoted(package) + u"; work="_s + shQuoted(staging) + u"; dest="_s +
         shQuoted(appFolder) + u"; exe="_s + shQuoted(exePath) + u"\n"_s;
    // Wait up to 120 seconds for the app to end.
    s += u"i=0; while kill -0 "_s + QString::number(pid) +
         u" 2>/dev/null && [ $i -lt 240 ]; do sleep 0.5; i=$((i+1)); done\n"_s;
    s += u"sleep 0.7\n"_s;
    s += u"fail() { echo \"$(date) $1\" >> \"$zip.log\"; }\n"_s;
    s += u"src=$(find \"$work\" -mindepth 1 -maxdepth 1 -type d | head -n 1)\n"_s;
    s += u"if [ -z \"$src\" ]; then fail \"empty update\"\n"_s;
    // The "/." copies what is inside the top folder, hidden files included, instead of placing the
    // folder itself in $dest. Cleaning up happens only in the else branch, so a failed copy leaves
    // the zip and the staging folder in place.
    s += u"elif ! cp -R \"$src\"/. \"$dest\"/; then fail \"copy failed\"\n"_s;
    s += u"else rm -rf \"$work\"; rm -f \"$zip\"; fi\n"_s;
    // The app runs in the background with its output dropped, so the script can end without
    // waiting for it.
    if (restart)
        s += u"\"$exe\" >/dev/null 2>&1 &\n"_s;
    return s;
}

// Returns true only when the whole file matches the detached signature under the given key; an
// unreadable file or a badly sized input counts as a mismatch.
bool verifyPackage(const QString& path, const QByteArray& signatureBase64,
                   const QByteArray& publicKeyBase64)
{
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure and repeated calls are fine.
    if (sodium_init() < 0)
        return false;
    const QByteArray sig = QByteArray::fromBase64(signatureBase64);
    const QByteArray key = QByteArray::fromBase64(publicKeyBase64);
    // The verify call takes bare pointers and reads a fixed number of bytes from each, so both
    // lengths must be exact before it runs. An empty signature ends here.
    if (sig.size() != crypto_sign_BYTES || key.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(sig.constData()),
               reinterpret_cast<const unsigned char*>(bytes.constData()), quint64(bytes.size()),
               reinterpret_cast<const unsigned char*>(key.constData())) == 0;
}

namespace {

// Accepts only relative names with forward slashes. A leading slash, a backslash or a colon in
// second place, as in "C:x", could lead out of the staging folder.
bool safeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') ||
        (name.size() > 1 && name.at(1) == u':'))
        return false;
    // Only a whole part equal to ".." is refused: "a/../b" fails, while "a..b/c" passes.
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".."_s)
            return false;
    }
    return true;
}

} // namespace

// Unpacks into an emptied staging folder and returns the path of the package's top folder. An
// empty string means failure, and the staging folder is then removed.
QString unpackPackage(const QString& zipPath, const QString& staging)
{
    // Leftovers of an earlier run could otherwise be taken for this package's top folder.
    QDir(staging).removeRecursively();
    if (!QDir().mkpath(staging))
        return {};
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    QSet<QString> top;
    bool ok =
        archive_read_open_filename(a, QFile::encodeName(zipPath).constData(), 10240) == ARCHIVE_OK;
    archive_entry* entry = nullptr;
    while (ok && archive_read_next_header(a, &entry) == ARCHIVE_OK) {
        const QString name = QString::fromUtf8(archive_entry_pathname(entry));
        const auto type = archive_entry_filetype(entry);
        // Only plain files and folders inside the staging folder; links could point anywhere.
        if (!safeEntryName(name) || (type != AE_IFREG && type != AE_IFDIR) ||
            archive_entry_hardlink(entry) || archive_entry_symlink(entry)) {
            ok = false;
            break;
        }
        const QString target = QDir(staging).filePath(name);
        // Records the first path part only when the entry is a folder or lies in one: "app/run"
        // adds "app", a loose "readme.txt" adds nothing. A package of loose files alone therefore
        // leaves top empty and is refused below.
        const QString first = name.section(u'/', 0, 0, QString::SectionSkipEmpty);
        if (type == AE_IFDIR || name.count(u'/') > (name.endsWith(u'/') ? 1 : 0))
            top.insert(first);
        if (type == AE_IFDIR) {
            ok = QDir().mkpath(target);
            continue;
        }
        // A zip may list a file without an entry for its folder, so the parent is made here.
        ok = QDir().mkpath(QFileInfo(target).absolutePath());
        QFile out(target);
        if (!ok || !out.open(QIODevice::WriteOnly)) {
            ok = false;
            break;
        }
        const void* buffer = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int r;
        while ((r = archive_read_data_block(a, &buffer, &size, &offset)) == ARCHIVE_OK)
            out.write(static_cast<const char*>(buffer), qint64(size));
        // The block loop also ends on errors; only the end-of-data result means that the entry was
        // read to its end.
        ok = r == ARCHIVE_EOF;
        out.setPermissions(QFile::Permissions(archive_entry_perm(entry) & 0777) | QFile::ReadOwner |
                           QFile::WriteOwner);
    }
    // Failures inside the loop leave it by break or through ok instead of returning, so the reader
    // is freed on those paths too.
    archive_read_free(a);
    if (!ok || top.isEmpty()) {
        QDir(staging).removeRecursively();
        return {};
    }
    // The listing is sorted, so with "app" and "docs" at the top the result is "app".
    QStringList folders = QDir(staging).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return folders.isEmpty() ? QString() : QDir(staging).filePath(folders.first());
}

TaviUpdater::TaviUpdater(Preferences& prefs, TaviRegistry& registry, Notifier& notifier,
                         QByteArray publicKey, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_registry(registry), m_notifier(notifier),
      m_publicKey(std::move(publicKey)), m_network(new QNetworkAccessManager(this))
{
    // The launcher and the quit action are held as function objects with these defaults. The
    // process must be detached because the script waits for this app to end and has to outlive it.
    m_launcher = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    m_quit = [] { QCoreApplication::exit(0); };
    m_appFolder = QCoreApplication::applicationDirPath();
    m_exe = QCoreApplication::applicationFilePath();
    m_pid = QCoreApplication::applicationPid();
    // The id must match the one given to the notice in taviCheckForUpdates. m_onExit is tested
    // because installOnExit may have cleared it while the notice was still on screen.
    connect(&m_notifier, &Notifier::actionTriggered, this, [this](const QString& id) {
        if (id == u"tavi.restart"_s && m_onExit)
            apply(m_onExit->path, m_onExit->build, m_onExit->signature, true);
    });
}

// Replaces the folder, program and process id that the constructor took from the running app; it
// affects only scripts written by later apply calls.
void TaviUpdater::setApplication(const QString& folder, const QString& exe, qint64 pid)
{
    m_appFolder = folder;
    m_exe = exe;
    m_pid = pid;
}

void TaviUpdater::setUpdateCount(int n)
{
    if (n == m_updateCount)
        return;
    m_updateCount = n;
    emit updateCountChanged();
}

// Uses the system's temporary folder unless m_folder is set. A folder that cannot be made shows up
// later, when download fails to open its file.
QString TaviUpdater::updatesFolder() const
{
    const QString folder =
        m_folder.isEmpty() ? QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                 .filePath(u"tavi_updates"_s)
                           : m_folder;
    QDir().mkpath(folder);
    return folder;
}

// The refresh result is ignored: the offer is worked out from what the registry holds by then. An
// app id it does not know gives nullopt.
void TaviUpdater::taviSelfUpdate(std::function<void(std::optional<TaviUpdate>)> done, bool force)
{
    m_registry.ensureTaviRegistry();
    m_registry.refreshTaviRegistry(
        [this, done = std::move(done)](bool) {
            const std::optional<TaviApp> app = m_registry.taviAppById(thisAppId);
            done(app ? taviOffer(*app, thisBuild) : std::nullopt);
        },
        force);
}

// Hands done either a path with an empty error or an empty path with the reason. For a package
// already on disk or an unwritable folder, done runs before this method returns.
void TaviUpdater::download(const TaviUpdate& update, Progress progress, Downloaded done)
{
    const QString folder = updatesFolder();
    const QString name = QUrl(update.zip).fileName();
    // Clears this app's earlier packages and part files but keeps the wanted file, which may be
    // complete already, and any .ps1 script.
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
        if (f.fileName().startsWith(update.app.id + u"-"_s) && f.fileName() != name &&
            !f.fileName().endsWith(u".ps1"_s))
            QFile::remove(f.absoluteFilePath());
    }
    const QString target = QDir(folder).filePath(name);
    // A file of the listed size is reused, or any file of that name when the size is unknown. Its
    // content is not checked here; the callers rely on verifyPackage for that.
    if (QFile::exists(target) && (update.size == 0 || QFileInfo(target).size() == update.size)) {
        done(target, {});
        return;
    }
    // Data goes to a .part file and gets the final name only when complete, so the reuse test
    // above does not meet a half-written package.
    const QString part = target + u".part"_s;
    auto file = std::make_shared<QFile>(part);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        done({}, u"cannot write"_s);
        return;
    }
    QNetworkReply* reply = m_network->get(QNetworkRequest(QUrl(update.zip)));
    auto timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->start(m_startTimeoutMs);
    // The handlers run after this method has returned, so the byte count, the error text and the
    // file are shared between them.
    auto received = std::make_shared<qint64>(0);
    // Holds the first cause of failure. abort() also ends in finished with an error of its own,
    // which must not replace "time-out" or the HTTP status.
    auto failed = std::make_shared<QString>();
    const qint64 size = update.size;
    const int idle = m_idleTimeoutMs;
    connect(timer, &QTimer::timeout, reply, [reply, failed] {
        *failed = u"time-out"_s;
        reply->abort();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [=] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The body of an error page must not get into the package file, so any status but 200 ends
        // the transfer before a write.
        if (status != 200) {
            *failed = u"HTTP "_s + QString::number(status);
            reply->abort();
            return;
        }
        const QByteArray chunk = reply->readAll();
        file->write(chunk);
        *received += chunk.size();
        // Each chunk restarts the timer with the idle limit, so a slow but steady download is not
        // cut off.
        timer->start(idle);
        // The server's length wins over the listed size; when neither is known, no progress is
        // reported. With 3 MB of 12 MB received the value is 0.25.
        const qint64 total = reply->header(QNetworkRequest::ContentLengthHeader).isValid()
                                 ? reply->header(QNetworkRequest::ContentLengthHeader).toLongLong()
                                 : size;
        if (total > 0 && progress)
            progress(double(*received) / double(total));
    });
    connect(reply, &QNetworkReply::finished, this, [=] {
        timer->stop();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means that no HTTP answer came, so the network error text is used below
        // instead.
        if (failed->isEmpty() && status != 200 && status != 0)
            *failed = u"HTTP "_s + QString::number(status);
        if (failed->isEmpty() && reply->error() != QNetworkReply::NoError)
            *failed = reply->errorString();
        // Picks up bytes that readyRead has not delivered, then takes the count from the file
        // itself for the length check.
        if (failed->isEmpty() && status == 200)
            file->write(reply->readAll()), *received = file->size();
        file->close();
        // The reply is still emitting this signal, so it may only be deleted later; its timer,
        // being a child, goes with it.
        reply->deleteLater();
        if (failed->isEmpty() && size > 0 && *received != size)
            *failed = u"incomplete download"_s;
        if (!failed->isEmpty()) {
            done({}, *failed);
            return;
        }
        // QFile::rename does not overwrite, so an old file under the final name has to go first.
        QFile::remove(target);
        if (!QFile::rename(part, target)) {
            done({}, u"cannot rename"_s);
            return;
        }
        done(target, {});
    });
}

// Verifies, unpacks, writes the script and starts it, in that order. True means that the script
// was started, not that files were replaced, since the copying waits until the process has ended.
bool TaviUpdater::apply(const QString& package, qint64 build, const QByteArray& signature,
                        bool restart)
{
    // Downloaded code runs only when its signature checks against the built-in key.
    if (!verifyPackage(package, signature, m_publicKey)) {
        // Left on disk, the file could pass the size test in download and be reused.
        QFile::remove(package);
        return false;
    }
    const QString folder = QFileInfo(package).absolutePath();
    const QString staging = QDir(folder).filePath(u"unpacked_"_s + thisAppId);
    const QString top = unpackPackage(package, staging);
    if (top.isEmpty()) {
        // The install script appends to the same log name, so both kinds of failure are found in
        // one place.
        QFile log(package + u".log"_s);
        if (log.open(QIODevice::Append))
            log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u" refused package\n"_s)
                          .toUtf8());
        return false;
    }
#ifdef Q_OS_WIN
    const QString scriptPath = QDir(folder).filePath(thisAppId + u"_apply.ps1"_s);
    // Windows PowerShell reads a script without a byte order mark in the system's code page, which
    // would spoil paths with other letters.
    const QByteArray script =
        "\xEF\xBB\xBF" + taviApplyScript(QDir::toNativeSeparators(m_appFolder),
                                         QDir::toNativeSeparators(m_exe), m_pid, restart,
                                         QDir::toNativeSeparators(staging),
                                         QDir::toNativeSeparators(package))
                             .toUtf8();
    const QString program = u"powershell.exe"_s;
    const QStringList args{u"-NoProfile"_s,   u"-ExecutionPolicy"_s, u"Bypass"_s,
                           u"-WindowStyle"_s, u"Hidden"_s,           u"-File"_s,
                           scriptPath};
#else
    const QString scriptPath = QDir(folder).filePath(thisAppId + u"_apply.sh"_s);
    const QByteArray script =
        posixApplyScript(m_appFolder, m_exe, m_pid, restart, staging, package).toUtf8();
    const QString program = u"/bin/sh"_s;
    // The script is an argument to sh, so its file needs no execute permission.
    const QStringList args{scriptPath};
#endif
    // QSaveFile puts the file in place only on commit, so a failed write leaves no partial script
    // to run.
    QSaveFile file(scriptPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size() || !file.commit())
        return false;
    // Saved before the launch because the app may end right after it. A launch that fails
    // therefore counts as a try as well.
    m_prefs.setInteger(QLatin1String(triedKey), build);
    m_prefs.sync();
    if (!m_launcher(program, args))
        return false;
    // The script copies only after this process is gone, so a restart needs the app to quit now.
    // Without restart the app is left to close by itself.
    if (restart && m_quit)
        m_quit();
    return true;
}

// Only text that is not a JSON object gives nullopt. Missing or wrongly typed members become 0 or
// empty, and pendingAtStart then drops the record because no such file exists.
std::optional<ReadyRecord> parseReadyRecord(const QString& text)
{
    // The last argument turns exceptions off; broken text gives a discarded value, which is not an
    // object.
    const Json ready = Json::parse(text.toStdString(), nullptr, false);
    if (!ready.is_object())
        return std::nullopt;
    const auto member = [&](const char* key) {
        const auto it = ready.find(key);
        return it != ready.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    ReadyRecord r;
    const auto build = ready.find("build");
    if (build != ready.end())
        r.build = wholeNumber(*build).value_or(0);
    r.path = QString::fromStdString(member("path"));
    r.signature = QByteArray::fromStdString(member("sig"));
    return r;
}

// Returns true when a stored package is about to be applied, which tells taviCheckForUpdates to
// skip the network check.
bool TaviUpdater::pendingAtStart()
{
    const std::optional<ReadyRecord> ready =
        parseReadyRecord(m_prefs.text(QLatin1String(readyKey)).value_or(u"{}"_s));
    if (!ready) {
        m_prefs.remove(QLatin1String(readyKey));
        return false;
    }
    const qint64 build = ready->build;
    const QString path = ready->path;
    const QByteArray sig = ready->signature;
    // After a successful update the running build equals the stored one, so this test fails and
    // the record is removed below.
    if (build > thisBuild && QFile::exists(path)) {
        // The build was tried and yet an older one is running. It is not tried again from here,
        // and the false result lets the normal check go on.
        if (m_prefs.integer(QLatin1String(triedKey)).value_or(0) == build)
            return false;
        m_notifier.show(rt(u"Updating to the new version…"_s));
        // The delay gives the notice time to appear, and naming this object as context cancels the
        // call if the updater is destroyed first.
        QTimer::singleShot(1500, this, [this, path, build, sig] { apply(path, build, sig, true); });
        return true;
    }
    m_prefs.remove(QLatin1String(readyKey));
    return false;
}

// Runs once per updater, whatever the outcome; later calls return at once.
void TaviUpdater::taviCheckForUpdates()
{
    if (m_checked)
        return;
    m_checked = true;
    if (pendingAtStart())
        return;
    taviSelfUpdate([this](std::optional<TaviUpdate> update) {
        setUpdateCount(update ? 1 : 0);
        if (!update)
            return;
        download(*update, {}, [this, u = *update](const QString& path, const QString&) {
            if (path.isEmpty())
                return;
            // A package that does not verify is deleted and never offered.
            if (!verifyPackage(path, u.signature, m_publicKey)) {
                QFile::remove(path);
                return;
            }
            // The member names must match those in parseReadyRecord. The signature is stored too,
            // so a later start can verify the package without asking the registry.
            Json ready{{"build", u.build},
                       {"path", path.toStdString()},
                       {"sig", u.signature.toStdString()}};
            m_prefs.setText(QLatin1String(readyKey), QString::fromStdString(ready.dump()));
            m_prefs.sync();
            // Serves this session, while the stored record covers an app that ends without
            // reaching installOnExit.
            m_onExit = Pending{path, u.build, u.signature};
            m_notifier.show(rt(u"Update downloaded — it installs when you close the app."_s), 12000,
                            rt(u"Restart now"_s), u"tavi.restart"_s);
            emit readyToInstall();
        });
    });
}

// Applies without a restart, as the app is closing anyway. The reset makes a second call do
// nothing.
void TaviUpdater::installOnExit()
{
    if (m_onExit)
        apply(m_onExit->path, m_onExit->build, m_onExit->signature, false);
    m_onExit.reset();
}

// Downloads and applies at once with a restart. On success apply has already asked the app to quit
// when done is called.
void TaviUpdater::runTaviUpdate(const TaviUpdate& update, Progress progress,
                                std::function<void(bool)> done)
{
    download(
        update, std::move(progress), [this, update, done](const QString& path, const QString&) {
            const bool ok = !path.isEmpty() && apply(path, update.build, update.signature, true);
            if (!ok)
                m_notifier.show(rt(u"Could not download — check your internet connection."_s));
            done(ok);
        });
}

} // namespace numerology
