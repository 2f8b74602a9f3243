/*
 * Takes an update from offer to launched install script. taviCheckForUpdates first looks for a
 * package recorded by an earlier run; otherwise it asks the registry, downloads what is offered
 * and keeps it for installOnExit or restartNow. runTaviUpdate downloads and installs in one go. A
 * started transfer ends in finishDownload, which verifies the file, and installs go through apply,
 * which verifies it again. m_transfers holds running downloads by target path, m_onExit the
 * package waiting for exit, and m_installStarted stops a second script; two preference keys carry
 * the ready package and the last tried build between runs.
 */
#include "services/tavi_updater.h"

#include "i18n/i18n.h"
#include "services/http.h"
#include "services/json_number.h"
#include "services/messages.h"
#include "services/tavi_content.h"
#include "services/tavi_link.h"
#include "services/tavi_update_script.h"
#include "services/update_signing.h"
#include "store/preferences.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>

namespace numerology {

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

/// True when the file lies directly in the folder.
bool inFolder(const QString& path, const QString& folder)
{
    // Compares the file's parent, so a file in a subfolder fails. An empty path or folder fails as
    // well, rather than being resolved against the working directory.
    return !path.isEmpty() && !folder.isEmpty() &&
           QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(folder);
}

} // namespace

// The callbacks of the callers waiting for one target file. The reply handlers share it with
// m_transfers, so a caller who joins late is still served.
struct TaviUpdater::Transfer
{
    QList<Progress> progress;
    QList<Downloaded> done;
};

QString updateFailureMessage(UpdateOutcome outcome, const I18n& i18n)
{
    // There is no default case, so a compiler can point out an outcome added later without a text.
    switch (outcome) {
    case UpdateOutcome::Ok:
        return {};
    case UpdateOutcome::DownloadFailed:
        return i18n.rt(u"Could not download — check your internet connection."_s);
    case UpdateOutcome::TooLarge:
    case UpdateOutcome::NotVerified:
        return i18n.rt(u"The update could not be verified."_s);
    case UpdateOutcome::AlreadyInstalling:
        return i18n.rt(u"Updating to the new version…"_s);
    case UpdateOutcome::UnsafeFolder:
    case UpdateOutcome::WriteFailed:
    case UpdateOutcome::UnpackFailed:
    case UpdateOutcome::LaunchFailed:
    case UpdateOutcome::UnsafeAppFolder:
        return i18n.rt(u"The update could not be installed."_s);
    case UpdateOutcome::SystemInstall:
        return i18n.t(
            u"This copy is installed for all users of this computer, so your system's package manager keeps it up to date."_s);
    }
    return {};
}

// Gives nullopt only when the text is not a JSON object. Missing or wrongly typed members become 0
// or empty: "{}" yields build 0 and an empty path, which the callers' folder check turns away.
std::optional<ReadyRecord> parseReadyRecord(const QString& text)
{
    // With false as the third argument malformed text yields a discarded value instead of an
    // exception, and is_object() is false for that.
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

TaviUpdater::TaviUpdater(Preferences& prefs, TaviRegistry& registry, Http& http, const I18n& i18n,
                         QByteArray publicKey, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_registry(registry), m_http(http), m_i18n(i18n),
      m_publicKey(std::move(publicKey))
{
    // The launcher, the quit action and the process details are members, so they can differ from
    // these defaults; setApplication replaces the last three.
    m_launcher = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    m_quit = [] { QCoreApplication::exit(0); };
    m_appFolder = QCoreApplication::applicationDirPath();
    m_exe = QCoreApplication::applicationFilePath();
    m_pid = QCoreApplication::applicationPid();
}

void TaviUpdater::restartNow()
{
    if (!m_onExit)
        return;
    // A copy, because apply resets m_onExit while it still uses the path and signature passed to
    // it.
    const Pending pending = *m_onExit;
    const UpdateOutcome outcome = apply(pending.path, pending.build, pending.signature, true);
    if (outcome != UpdateOutcome::Ok)
        emit message(updateFailureMessage(outcome, m_i18n), standardMessageMs, {}, {});
}

TaviUpdater::~TaviUpdater() = default;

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

// A folder set in m_folder wins over the cache location. The result is empty when the system names
// no cache folder, and callers must allow for that.
QString TaviUpdater::updatesFolder() const
{
    if (!m_folder.isEmpty())
        return QDir(m_folder).absolutePath();
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QString() : QDir(cache).filePath(u"updates"_s);
}

UpdateOutcome TaviUpdater::openFolder(QString& folder) const
{
    folder = updatesFolder();
    // An empty name has to stop here: QDir would take it for the working directory.
    if (folder.isEmpty())
        return UpdateOutcome::WriteFailed;
    return prepareUpdatesFolder(folder);
}

bool TaviUpdater::usableKey() const
{
    return update_signing::usablePublicKey(m_publicKey.toStdString());
}

void TaviUpdater::taviSelfUpdate(std::function<void(std::optional<TaviUpdate>)> done, bool force)
{
    // The refresh's own result is ignored below: the offer is made from whatever entry the
    // registry then holds.
    m_registry.ensureTaviRegistry();
    m_registry.refreshTaviRegistry(
        [this, done = std::move(done)](bool) {
            // Without a key nothing could ever be installed, so nothing is offered.
            // Nor for a folder the user cannot update: the package manager updates that copy.
            const std::optional<TaviApp> app = m_registry.taviAppById(thisAppId);
            done(app && usableKey() && updatesInPlace() ? taviOffer(*app, thisBuild)
                                                        : std::nullopt);
        },
        force);
}

// Reports through "done" on each path, and may do so before returning, when the folder or update
// is refused, the file cannot be opened or the package is already there. Callers must not count on
// a later call.
void TaviUpdater::download(const TaviUpdate& update, Progress progress, Downloaded done)
{
    QString folder;
    if (const UpdateOutcome o = openFolder(folder); o != UpdateOutcome::Ok) {
        done({{}, o, u"updates folder refused"_s});
        return;
    }
    // The name becomes a path in the updates folder and the size bounds the body, so both are
    // checked here whatever the caller did.
    const QString name = QUrl(update.zip).fileName();
    if (!tavi_content::isPlainFileName(name) || update.size <= 0 || update.size > maxPackageBytes) {
        done({{}, UpdateOutcome::NotVerified, u"no package name or size"_s});
        return;
    }
    const QString target = QDir(folder).filePath(name);
    if (const auto running = m_transfers.value(target)) {
        // The same file is already on its way: wait for it instead of starting over.
        if (progress)
            running->progress.append(std::move(progress));
        // Transfers are matched by target path alone, so a joining caller gets the result for the
        // update that started the transfer.
        running->done.append(std::move(done));
        return;
    }
    auto transfer = std::make_shared<Transfer>();
    if (progress)
        transfer->progress.append(std::move(progress));
    transfer->done.append(std::move(done));
    // Registered before the steps below, because finishDownload finds the callbacks through this
    // entry and the clean-up loop spares files that have one.
    m_transfers.insert(target, transfer);

    // Removes this app's older packages and leftovers. ".part" is 5 characters, so
    // "app-2.zip.part" is looked up as "app-2.zip" and stays while that transfer runs.
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files)) {
        const QString file = f.absoluteFilePath();
        if (f.fileName().startsWith(update.app.id + u"-"_s) && f.fileName() != name &&
            !f.fileName().endsWith(u".ps1"_s) && !m_transfers.contains(file.chopped(5)))
            QFile::remove(file);
    }
    // The size only saves the download; finishDownload still verifies the bytes and removes a file
    // that fails, so the next attempt fetches it afresh.
    if (QFileInfo(target).isFile() && QFileInfo(target).size() == update.size) {
        finishDownload(target, update, {target, UpdateOutcome::Ok, {}});
        return;
    }
    // The body is written under another name, so an interrupted download does not leave a partial
    // file under the final one.
    const QString part = target + u".part"_s;
    auto file = std::make_shared<QFile>(part);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        finishDownload(target, update, {{}, UpdateOutcome::WriteFailed, u"cannot write"_s});
        return;
    }
    QNetworkReply* reply = m_http.stream(QUrl(update.zip));
    // Read as it arrives rather than letting the reply hold an unbounded body.
    reply->setReadBufferSize(1 << 20);
    // One timer does both jobs: it starts with the limit for the first data and is restarted with
    // the idle limit after each stored chunk. As a child of the reply it goes away with it.
    auto timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->start(m_startTimeoutMs);
    // These are shared because the handlers run after this function has returned and must all see
    // the same values.
    auto received = std::make_shared<qint64>(0);
    auto outcome = std::make_shared<UpdateOutcome>(UpdateOutcome::Ok);
    auto failed = std::make_shared<QString>();
    const qint64 size = update.size;
    const int idle = m_idleTimeoutMs;
    // Only the first failure is kept. abort() makes the reply finish with an error of its own,
    // which must not replace the real reason.
    const auto fail = [reply, outcome, failed](UpdateOutcome o, const QString& text) {
        if (*outcome == UpdateOutcome::Ok) {
            *outcome = o;
            *failed = text;
        }
        reply->abort();
    };
    // Takes what has arrived; false once the body runs past the announced size.
    const auto take = [reply, file, received, size, fail]() {
        const QByteArray chunk = reply->readAll();
        // Checked before the write, so the file cannot outgrow the announced size: with 900 of
        // 1000 bytes stored, a chunk of 200 fails and none of it is written.
        if (*received + chunk.size() > size) {
            fail(UpdateOutcome::TooLarge, u"larger than announced"_s);
            return false;
        }
        if (file->write(chunk) != chunk.size()) {
            fail(UpdateOutcome::WriteFailed, u"cannot write"_s);
            return false;
        }
        *received += chunk.size();
        return true;
    };
    connect(timer, &QTimer::timeout, reply,
            [fail] { fail(UpdateOutcome::DownloadFailed, u"time-out"_s); });
    connect(reply, &QNetworkReply::readyRead, reply, [=] {
        if (*outcome != UpdateOutcome::Ok)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Without this the body of an error page would be stored as the package.
        if (status != 200) {
            fail(UpdateOutcome::DownloadFailed, u"HTTP "_s + QString::number(status));
            return;
        }
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // An oversized announcement ends the transfer before a byte is stored. A smaller one is
        // let through and shows up as an incomplete download at the end.
        if (length.isValid() && length.toLongLong() > size) {
            fail(UpdateOutcome::TooLarge, u"larger than announced"_s);
            return;
        }
        if (!take())
            return;
        timer->start(idle);
        const qint64 total = length.isValid() ? length.toLongLong() : size;
        // A server may announce a length of 0, which must not become a divisor.
        if (total > 0) {
            for (const Progress& p : transfer->progress)
                p(double(*received) / double(total));
        }
    });
    connect(reply, &QNetworkReply::finished, this, [=, this] {
        timer->stop();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Status 0 means that no HTTP answer came at all; the reply's own error, tested next,
        // describes that better.
        if (*outcome == UpdateOutcome::Ok && status != 200 && status != 0)
            fail(UpdateOutcome::DownloadFailed, u"HTTP "_s + QString::number(status));
        if (*outcome == UpdateOutcome::Ok && reply->error() != QNetworkReply::NoError)
            fail(UpdateOutcome::DownloadFailed, reply->errorString());
        // Fetches bytes still in the reply's buffer that no readyRead has handed over.
        if (*outcome == UpdateOutcome::Ok && status == 200)
            take();
        // Buffered bytes can still fail to reach the disk, so this has to be known before the file
        // gets its final name.
        if (!file->flush() && *outcome == UpdateOutcome::Ok)
            fail(UpdateOutcome::WriteFailed, u"cannot write"_s);
        file->close();
        reply->deleteLater();
        // Needed besides the error check, since a reply can end without an error and still be
        // short: 900 of 1000 bytes is a failure.
        if (*outcome == UpdateOutcome::Ok && *received != size)
            fail(UpdateOutcome::DownloadFailed, u"incomplete download"_s);
        if (*outcome != UpdateOutcome::Ok) {
            // After other failures the partial file stays; the next attempt truncates it on
            // opening.
            if (*outcome == UpdateOutcome::TooLarge)
                QFile::remove(part);
            finishDownload(target, update, {{}, *outcome, *failed});
            return;
        }
        // QFile::rename does not overwrite, so an earlier file of that name has to go first.
        QFile::remove(target);
        if (!QFile::rename(part, target)) {
            finishDownload(target, update, {{}, UpdateOutcome::WriteFailed, u"cannot rename"_s});
            return;
        }
        finishDownload(target, update, {target, UpdateOutcome::Ok, {}});
    });
}

void TaviUpdater::finishDownload(const QString& target, const TaviUpdate& update,
                                 DownloadResult result)
{
    // Taken out before the callbacks run, so one of them may start a new download of the same
    // target. The local pointer keeps the list alive during the loop.
    const std::shared_ptr<Transfer> transfer = m_transfers.take(target);
    if (result.outcome == UpdateOutcome::Ok) {
        // A package that cannot be installed is not kept, nor offered for a restart.
        QFile file(target);
        const bool verified = update.build > thisBuild && usableKey() &&
                              file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) &&
                              verifyPackage(file, update.build, update.signature, m_publicKey);
        // Closed before the removal below, which some platforms refuse for an open file.
        file.close();
        if (!verified) {
            QFile::remove(target);
            result = {{}, UpdateOutcome::NotVerified, u"package does not verify"_s};
        }
    }
    if (!transfer)
        return;
    for (const Downloaded& done : transfer->done)
        done(result);
}

// The one way into install. A failed attempt drops the package and its record, so a later check
// starts from a new download; a successful one blocks further installs in this run.
UpdateOutcome TaviUpdater::apply(const QString& package, qint64 build, const QByteArray& signature,
                                 bool restart)
{
    if (m_installStarted)
        return UpdateOutcome::AlreadyInstalling;
    // Every install consumes the exit registration: at most one script per run.
    m_onExit.reset();
    const UpdateOutcome outcome = install(package, build, signature, restart);
    // After UnsafeFolder the file is left alone, since the folder may not be ours, but the record
    // still goes.
    if (outcome != UpdateOutcome::Ok)
        dropPackage(package, build, outcome != UpdateOutcome::UnsafeFolder);
    return outcome;
}

// Evaluated afresh for the offer, at start and before an install, since ownership or modes can
// change between them.
bool TaviUpdater::updatesInPlace() const
{
    return userFolderInstall(m_appFolder, m_exe);
}

// Nothing is unpacked before the place, path and signature checks have passed. The application
// folder is not touched here; the launched script does the copying once this process has ended.
UpdateOutcome TaviUpdater::install(const QString& package, qint64 build,
                                   const QByteArray& signature, bool restart)
{
    if (!updatesInPlace())
        return UpdateOutcome::SystemInstall;
    QString folder;
    if (const UpdateOutcome o = openFolder(folder); o != UpdateOutcome::Ok)
        return o;
    const QFileInfo info(package);
    // The path may come from the stored record, so its place is checked again.
    if (!inFolder(package, folder) || !tavi_content::isPlainFileName(info.fileName()))
        return UpdateOutcome::NotVerified;
    // Downloaded code runs only when its statement checks against the built-in key; the bytes
    // verified are the bytes unpacked, read through one descriptor.
    QFile file(package);
    // A valid signature is not enough: the build must be above the running one, so an older or
    // equal release is refused even when correctly signed.
    if (build <= thisBuild || !usableKey() ||
        !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) ||
        !verifyPackage(file, build, signature, m_publicKey))
        return UpdateOutcome::NotVerified;
    const QString staging = QDir(folder).filePath(u"unpacked_"_s + thisAppId);
    const QString top = unpackPackage(file, staging);
    file.close();
    if (top.isEmpty()) {
        QFile log(package + u".log"_s);
        if (log.open(QIODevice::Append))
            log.write((QDateTime::currentDateTime().toString(Qt::ISODate) + u" refused package\n"_s)
                          .toUtf8());
        return UpdateOutcome::UnpackFailed;
    }
    // Has to come before the script is launched, because the copy itself runs without this check.
    if (!copyStaysInside(top, m_appFolder)) {
        QDir(staging).removeRecursively();
        return UpdateOutcome::UnsafeAppFolder;
    }
#ifdef Q_OS_WIN
    const QString scriptPath = QDir(folder).filePath(thisAppId + u"_apply.ps1"_s);
    // The three leading bytes are the UTF-8 mark. Windows PowerShell reads a script without it in
    // the system's code page, which would garble paths with other letters.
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
    // The script is an argument to sh, so it needs no execute permission.
    const QString program = u"/bin/sh"_s;
    const QStringList args{scriptPath};
#endif
    // QSaveFile puts the script in place only on commit, so a half-written one does not get
    // launched.
    QSaveFile out(scriptPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(script) != script.size() || !out.commit()) {
        QDir(staging).removeRecursively();
        return UpdateOutcome::WriteFailed;
    }
    // Stored and synced before the launch, as this process may end right after it. If the copy
    // fails, the next start finds this build marked as tried and does not install it again by
    // itself, which would otherwise repeat at each start.
    m_prefs.setInteger(QLatin1String(triedKey), build);
    m_prefs.sync();
    if (!m_launcher(program, args)) {
        QDir(staging).removeRecursively();
        return UpdateOutcome::LaunchFailed;
    }
    // Set only after a successful launch, so a failed one does not block later attempts.
    m_installStarted = true;
    // The default quit only asks the event loop to end, so the outcome still reaches the caller.
    if (restart && m_quit)
        m_quit();
    return UpdateOutcome::Ok;
}

void TaviUpdater::dropPackage(const QString& package, qint64 build, bool deleteFile)
{
    // Only our own folder is ever cleaned; a record may name any path.
    if (deleteFile && inFolder(package, updatesFolder()))
        QFile::remove(package);
    const std::optional<ReadyRecord> ready =
        parseReadyRecord(m_prefs.text(QLatin1String(readyKey)).value_or(u"{}"_s));
    // An unreadable record is dropped as well, but one that names another package is kept.
    if (!ready || ready->path == package)
        m_prefs.remove(QLatin1String(readyKey));
    m_prefs.setInteger(QLatin1String(triedKey), build);
    m_prefs.sync();
}

// True means that an install has been scheduled, and the caller then skips the normal check.
// Without a stored record the "{}" fallback gives an empty path, which ends at the last removal.
bool TaviUpdater::pendingAtStart()
{
    const std::optional<ReadyRecord> ready =
        parseReadyRecord(m_prefs.text(QLatin1String(readyKey)).value_or(u"{}"_s));
    // A package waiting from when this folder was the user's is of no use any more.
    if (!ready || !updatesInPlace()) {
        m_prefs.remove(QLatin1String(readyKey));
        return false;
    }
    const qint64 build = ready->build;
    const QString path = ready->path;
    const QByteArray sig = ready->signature;
    if (build > thisBuild && inFolder(path, updatesFolder()) && QFileInfo(path).isFile()) {
        // The record stays, and the normal check goes on: it can find the package still in the
        // folder and keep it for exit.
        if (m_prefs.integer(QLatin1String(triedKey)).value_or(0) == build)
            return false;
        emit message(m_i18n.rt(u"Updating to the new version…"_s), standardMessageMs, {}, {});
        // The delay gives the message time to appear. The lambda holds copies, since the record is
        // gone by then, and install does the signature check.
        QTimer::singleShot(1500, this, [this, path, build, sig] {
            const UpdateOutcome outcome = apply(path, build, sig, true);
            if (outcome != UpdateOutcome::Ok)
                emit message(updateFailureMessage(outcome, m_i18n), standardMessageMs, {}, {});
        });
        return true;
    }
    m_prefs.remove(QLatin1String(readyKey));
    return false;
}

void TaviUpdater::taviCheckForUpdates()
{
    if (m_checked)
        return;
    // Set before the work, so a failed check is not repeated in this run.
    m_checked = true;
    if (pendingAtStart())
        return;
    taviSelfUpdate([this](std::optional<TaviUpdate> update) {
        setUpdateCount(update ? 1 : 0);
        if (!update)
            return;
        download(*update, {}, [this, u = *update](const DownloadResult& result) {
            // Failures here are silent; the Update button reports its own.
            if (result.outcome != UpdateOutcome::Ok || m_installStarted)
                return;
            // parseReadyRecord reads these same three members; a renamed key would come back as 0
            // or empty.
            Json ready{{"build", u.build},
                       {"path", result.path.toStdString()},
                       {"sig", u.signature.toStdString()}};
            // If the app ends without installOnExit, the next start still finds the package
            // through this record.
            m_prefs.setText(QLatin1String(readyKey), QString::fromStdString(ready.dump()));
            m_prefs.sync();
            m_onExit = Pending{result.path, u.build, u.signature};
            emit message(m_i18n.rt(u"Update downloaded — it installs when you close the app."_s),
                         12000, m_i18n.rt(u"Restart now"_s), QLatin1String(restartAction));
            emit readyToInstall();
        });
    });
}

// Runs without a restart. A failure is not shown, but apply has already dropped the package and
// its record.
void TaviUpdater::installOnExit()
{
    if (!m_onExit)
        return;
    const Pending pending = *m_onExit;
    apply(pending.path, pending.build, pending.signature, false);
}

// "done" receives true once the install script has been launched, not once the files are replaced;
// the request to quit has been made by then.
void TaviUpdater::runTaviUpdate(const TaviUpdate& update, Progress progress,
                                std::function<void(bool)> done)
{
    download(update, std::move(progress),
             [this, update, done = std::move(done)](const DownloadResult& result) {
                 UpdateOutcome outcome = result.outcome;
                 if (outcome == UpdateOutcome::Ok)
                     outcome = apply(result.path, update.build, update.signature, true);
                 if (outcome != UpdateOutcome::Ok)
                     emit message(updateFailureMessage(outcome, m_i18n), standardMessageMs, {}, {});
                 if (done)
                     done(outcome == UpdateOutcome::Ok);
             });
}

} // namespace numerology
