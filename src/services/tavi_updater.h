#pragma once

#include "services/tavi_registry.h"
#include "services/tavi_update_offer.h"
#include "services/tavi_update_package.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace numerology {

class Http;
class I18n;
class Preferences;

/// A downloaded package waiting to be installed ("tavi.update.ready").
struct ReadyRecord
{
    qint64 build = 0;
    QString path;
    QByteArray signature;
};
/// Reads a "tavi.update.ready" text; nullopt when it is not a JSON object.
std::optional<ReadyRecord> parseReadyRecord(const QString& text);

/// What the user is told when an update step ends with this outcome; empty for Ok.
QString updateFailureMessage(UpdateOutcome outcome, const I18n& i18n);

/// How a download ended: the verified package file, or the outcome and a text for logs.
struct DownloadResult
{
    QString path;
    UpdateOutcome outcome = UpdateOutcome::Ok;
    QString error;
};

/// Finds, downloads, checks and installs updates of this app.
class TaviUpdater : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int updateCount READ updateCount NOTIFY updateCountChanged)

public:
    static constexpr const char* readyKey = "tavi.update.ready";
    static constexpr const char* triedKey = "tavi.update.tried";
    using Progress = std::function<void(double fraction)>;
    using Downloaded = std::function<void(const DownloadResult& result)>;
    /// Starts the install script; true when it was started.
    using Launcher = std::function<bool(const QString& program, const QStringList& args)>;

    /// publicKey: base64 Ed25519 key; without a usable one no update is ever offered.
    /// The action id of the "Restart now" button that message() offers.
    static constexpr const char* restartAction = "tavi.restart";

    TaviUpdater(Preferences& prefs, TaviRegistry& registry, Http& http, const I18n& i18n,
                QByteArray publicKey, QObject* parent = nullptr);
    ~TaviUpdater() override;

    int updateCount() const { return m_updateCount; }
    void setUpdateCount(int n);

    /// Where packages, scripts and the staging folder live; "updates" in the user's cache
    /// folder by default. It must be private to the user, or nothing is written in it.
    void setUpdatesFolder(const QString& folder) { m_folder = folder; }
    QString updatesFolder() const;
    void setStartTimeoutMs(int ms) { m_startTimeoutMs = ms; }
    void setIdleTimeoutMs(int ms) { m_idleTimeoutMs = ms; }
    void setLauncher(Launcher launcher) { m_launcher = std::move(launcher); }
    /// The installed application: its folder, executable and process id.
    void setApplication(const QString& folder, const QString& exe, qint64 pid);
    /// True when the installed application may be updated in place by this user (a user-folder
    /// install); a system install is left to the package manager and is never offered updates.
    bool updatesInPlace() const;
    /// Ends the app after a restart-now install; quits the event loop by default.
    void setQuit(std::function<void()> quit) { m_quit = std::move(quit); }

    void taviSelfUpdate(std::function<void(std::optional<TaviUpdate>)> done, bool force = false);
    /// Downloads and verifies the package; a second call for the same file while the first
    /// runs joins it. A package that does not verify is deleted.
    void download(const TaviUpdate& update, Progress progress, Downloaded done);
    /// Verifies and unpacks the package and starts the install script; with restart the app
    /// then ends. A package that fails is deleted, its record removed, its build marked tried.
    UpdateOutcome apply(const QString& package, qint64 build, const QByteArray& signature,
                        bool restart);
    /// The start-up check, once per run.
    void taviCheckForUpdates();
    /// Installs the registered package, if any, as the app closes.
    void installOnExit();
    /// The Update button: download with progress, then install and restart.
    void runTaviUpdate(const TaviUpdate& update, Progress progress, std::function<void(bool)> done);
    /// "Restart now": installs the package downloaded in this run and ends the app.
    void restartNow();

signals:
    void updateCountChanged();
    /// A package is ready; the message strip offers "Restart now".
    void readyToInstall();
    /// A message for the user; actionText, when given, offers the action actionId.
    void message(const QString& text, int durationMs, const QString& actionText,
                 const QString& actionId);

private:
    struct Transfer;

    bool pendingAtStart();
    bool usableKey() const;
    /// The checked updates folder, or the outcome that refuses it.
    UpdateOutcome openFolder(QString& folder) const;
    void finishDownload(const QString& target, const TaviUpdate& update, DownloadResult result);
    UpdateOutcome install(const QString& package, qint64 build, const QByteArray& signature,
                          bool restart);
    void dropPackage(const QString& package, qint64 build, bool deleteFile);

    Preferences& m_prefs;
    TaviRegistry& m_registry;
    Http& m_http;
    const I18n& m_i18n;
    QByteArray m_publicKey;
    QString m_folder;
    int m_updateCount = 0;
    int m_startTimeoutMs = 30000;
    int m_idleTimeoutMs = 60000;
    bool m_checked = false;
    /// An install script has been started; no second one runs in this run.
    bool m_installStarted = false;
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
    /// Downloads under way, by package file.
    QHash<QString, std::shared_ptr<Transfer>> m_transfers;
};

} // namespace numerology
