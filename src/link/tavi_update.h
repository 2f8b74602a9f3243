#pragma once

#include "tavi_apps.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace numerology {

class Notifier;
class Preferences;

/// One offered update of an app.
struct TaviUpdate
{
    TaviApp app;
    qint64 build = 0;
    qint64 size = 0;
    QString zip;
    /// Base64 Ed25519 signature of the exact package bytes ("sig" of the release entry).
    QByteArray signature;
};

/// The release entry of this platform's edition: "windows" on Windows, "linux" elsewhere.
std::optional<nlohmann::ordered_json> releaseEntry(const TaviApp& app);
/// An update when the entry offers a build above `build` with an https package URL.
std::optional<TaviUpdate> taviOffer(const TaviApp& app, qint64 build);
/// The build's instant in Indian Standard Time as dd-MM-yyyy.
QString taviBuildDate(qint64 build);
/// The PowerShell install script of the Windows edition, lines ending in CR LF.
QString taviApplyScript(const QString& appFolder, const QString& exePath, qint64 pid, bool restart,
                        const QString& staging, const QString& package);
/// The POSIX sh install script of the Linux edition: waits for the process to end, copies the
/// unpacked folder over the application folder, cleans up, logs a failure, restarts if asked.
QString posixApplyScript(const QString& appFolder, const QString& exePath, qint64 pid, bool restart,
                         const QString& staging, const QString& package);

/// True when the signature of the file's bytes verifies against the public key (both base64).
bool verifyPackage(const QString& path, const QByteArray& signatureBase64,
                   const QByteArray& publicKeyBase64);
/// Unpacks a zip archive into an empty staging folder, refusing absolute paths, drive letters,
/// "..", backslashes and links. Returns the one top-level folder, or empty when refused.
QString unpackPackage(const QString& zipPath, const QString& staging);

/// A downloaded package waiting to be installed ("tavi.update.ready").
struct ReadyRecord
{
    qint64 build = 0;
    QString path;
    QByteArray signature;
};
/// Reads a "tavi.update.ready" text; nullopt when it is not a JSON object.
std::optional<ReadyRecord> parseReadyRecord(const QString& text);

/// Finds, downloads, checks and installs updates of this app.
class TaviUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int updateCount READ updateCount NOTIFY updateCountChanged)

public:
    static constexpr const char* readyKey = "tavi.update.ready";
    static constexpr const char* triedKey = "tavi.update.tried";
    using Progress = std::function<void(double fraction)>;
    /// The package path, or an error text.
    using Downloaded = std::function<void(const QString& path, const QString& error)>;
    /// Starts the install script; true when it was started.
    using Launcher = std::function<bool(const QString& program, const QStringList& args)>;

    TaviUpdater(Preferences& prefs, TaviRegistry& registry, Notifier& notifier,
                QByteArray publicKey, QObject* parent = nullptr);

    int updateCount() const { return m_updateCount; }
    void setUpdateCount(int n);

    /// Where packages, scripts and the staging folder live; the temporary folder by default.
    void setUpdatesFolder(const QString& folder) { m_folder = folder; }
    QString updatesFolder() const;
    void setStartTimeoutMs(int ms) { m_startTimeoutMs = ms; }
    void setIdleTimeoutMs(int ms) { m_idleTimeoutMs = ms; }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    /// The installed application: its folder, executable and process id.
    void setApplication(const QString& folder, const QString& exe, qint64 pid);
    /// Ends the app after a restart-now install; quits the event loop by default.
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    void taviSelfUpdate(std::function<void(std::optional<TaviUpdate>)> done, bool force = false);
    void download(const TaviUpdate& update, Progress progress, Downloaded done);
    /// Unpacks and starts the install script; with restart the app then ends.
    bool apply(const QString& package, qint64 build, const QByteArray& signature, bool restart);
    /// The start-up check, once per run.
    void taviCheckForUpdates();
    /// Installs the registered package, if any, as the app closes.
    void installOnExit();
    /// The Update button: download with progress, then install and restart.
    void runTaviUpdate(const TaviUpdate& update, Progress progress, std::function<void(bool)> done);

signals:
    void updateCountChanged();
    /// A package is ready; the message strip offers "Restart now".
    void readyToInstall();

private:
    bool pendingAtStart();

    Preferences& m_prefs;
    TaviRegistry& m_registry;
    Notifier& m_notifier;
    QByteArray m_publicKey;
    QNetworkAccessManager* m_network;
    QString m_folder;
    int m_updateCount = 0;
    int m_startTimeoutMs = 30000;
    int m_idleTimeoutMs = 60000;
    bool m_checked = false;
    Launcher m_launcher;
    QString m_appFolder, m_exe;
    qint64 m_pid = 0;
    std::function<void()> m_quit;
    struct Pending
    {
        QString path;
        qint64 build;
        QByteArray signature;
    };
    std::optional<Pending> m_onExit;
};

} // namespace numerology
