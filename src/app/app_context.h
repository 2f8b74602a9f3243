#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QQmlEngine;

namespace numerology {

class CatalogTranslator;
class I18n;
class NumStore;
class Preferences;
class ReportActions;
class TaviContentRefresher;
class TaviHelp;
class TaviLink;
class TaviRegistry;
class TaviUpdater;

/// The long-lived services of the running app: preferences, catalog and language, the store.
/// Created once before the first window; screens reach it through the QML singletons.
class AppContext : public QObject
{
    Q_OBJECT

public:
    /// prefsPath empty: the user's own preferences file; serviceBase empty: the family service
    /// this build was configured with.
    explicit AppContext(const QString& prefsPath = QString(), QObject* parent = nullptr,
                        const QString& serviceBase = QString());
    ~AppContext() override;

    static AppContext* current();

    Preferences& prefs() { return *m_prefs; }
    NumStore& store() { return *m_store; }
    I18n& i18n();
    ReportActions& reports() { return *m_reports; }
    TaviRegistry& registry() { return *m_registry; }
    TaviContentRefresher& content() { return *m_content; }
    TaviLink& link() { return *m_link; }
    TaviHelp& help() { return *m_help; }
    TaviUpdater& updater() { return *m_updater; }

    /// Loads the store, then takes over a newer profile of another family app.
    void start();

    /// Lets the engine's texts follow the language at once, without rebuilding any view.
    void attach(QQmlEngine& engine);

private:
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<NumStore> m_store;
    std::unique_ptr<CatalogTranslator> m_translator;
    std::unique_ptr<ReportActions> m_reports;
    std::unique_ptr<TaviRegistry> m_registry;
    std::unique_ptr<TaviContentRefresher> m_content;
    std::unique_ptr<TaviLink> m_link;
    std::unique_ptr<TaviHelp> m_help;
    std::unique_ptr<TaviUpdater> m_updater;
};

} // namespace numerology
