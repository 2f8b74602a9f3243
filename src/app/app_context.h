#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QQmlEngine;

namespace numerology {

class CatalogTranslator;
class Http;
class I18n;
class Notifier;
class PeopleBackup;
class NumStore;
class Preferences;
class ReportActions;
class TaviContentRefresher;
class TaviHelp;
class TaviJump;
class TaviLink;
class TaviRegistry;
class TaviUpdater;

/// The long-lived services of the running app, built once and handed to the QML engine, whose
/// singletons reach them through of(). Members are destroyed in reverse order of declaration,
/// so nothing outlives what it refers to.
class AppContext : public QObject
{
    Q_OBJECT

public:
    /// prefsPath empty: the user's own preferences file; serviceBase empty: the family service
    /// this build was configured with. Loads the catalog and the saved language at once.
    explicit AppContext(const QString& prefsPath = QString(), QObject* parent = nullptr,
                        const QString& serviceBase = QString());
    ~AppContext() override;

    /// The context handed to this engine by attach(); a missing one is a programming error.
    static AppContext& of(QQmlEngine& engine);

    Preferences& prefs() { return *m_prefs; }
    I18n& i18n() { return *m_i18n; }
    NumStore& store() { return *m_store; }
    Http& http() { return *m_http; }
    Notifier& messages() { return *m_messages; }
    TaviJump& jump() { return *m_jump; }
    ReportActions& reports() { return *m_reports; }
    PeopleBackup& backup() { return *m_backup; }
    TaviRegistry& registry() { return *m_registry; }
    TaviContentRefresher& content() { return *m_content; }
    TaviLink& link() { return *m_link; }
    TaviHelp& help() { return *m_help; }
    TaviUpdater& updater() { return *m_updater; }

    /// Every start is dark; the toggle changes it for this run only.
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    /// Hands this context to the engine's singletons and lets the texts follow the language at
    /// once, without rebuilding any view. The application's type names the face of the
    /// language's script as it is at this moment.
    void attach(QQmlEngine& engine);

    /// Loads the store, then takes over a newer profile of another family app, now and on
    /// every return to the foreground.
    void start();
    /// Where the fonts of the first screen in the current language are noted between starts: the
    /// user's cache folder, or beside the preferences file the context was given.
    QString firstScreenFontsPath() const;

signals:
    void darkChanged();

private:
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<I18n> m_i18n;
    std::unique_ptr<CatalogTranslator> m_translator;
    std::unique_ptr<NumStore> m_store;
    std::unique_ptr<Http> m_http;
    std::unique_ptr<Notifier> m_messages;
    std::unique_ptr<TaviJump> m_jump;
    std::unique_ptr<PeopleBackup> m_backup;
    std::unique_ptr<ReportActions> m_reports;
    std::unique_ptr<TaviRegistry> m_registry;
    std::unique_ptr<TaviContentRefresher> m_content;
    std::unique_ptr<TaviLink> m_link;
    std::unique_ptr<TaviHelp> m_help;
    std::unique_ptr<TaviUpdater> m_updater;
    QString m_cacheFolder;
    bool m_dark = true;
};

} // namespace numerology
