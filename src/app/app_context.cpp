#include "app_context.h"

#include "http.h"
#include "i18n.h"
#include "notifier.h"
#include "num_store.h"
#include "numerology_settings.h"
#include "preferences.h"
#include "report_actions.h"
#include "tavi_apps.h"
#include "tavi_content.h"
#include "tavi_help.h"
#include "tavi_link.h"
#include "tavi_update.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QUrl>

namespace numerology {

namespace {
AppContext* g_current = nullptr;
}

AppContext::AppContext(const QString& prefsPath, QObject* parent, const QString& serviceBase)
    : QObject(parent)
{
    const QString base = serviceBase.isEmpty() ? settings::familyServiceBase() : serviceBase;
    m_prefs = prefsPath.isEmpty() ? std::make_unique<Preferences>()
                                  : std::make_unique<Preferences>(prefsPath);
    I18n::instance().initI18n(m_prefs.get(), taviContent(*m_prefs));
    m_store = std::make_unique<NumStore>(m_prefs.get());
    m_translator = std::make_unique<CatalogTranslator>(&I18n::instance());
    m_translator->setRtLookup([](const QString& text) { return rt(text); });
    QCoreApplication::installTranslator(m_translator.get());
    m_reports = std::make_unique<ReportActions>(http(), notifier(), base);
    m_reports->setOpener(
        [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    m_registry = std::make_unique<TaviRegistry>(*m_prefs, http(), base);
    m_content = std::make_unique<TaviContentRefresher>(*m_prefs, http(), base);
    m_registry->setAfterLoad([this] { m_content->refreshTaviContent(); });
    m_link = std::make_unique<TaviLink>(*m_prefs, *m_registry, taviProfilePath());
    m_link->setUrlOpener([](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); });
    m_help = std::make_unique<TaviHelp>(*m_prefs, http(), base);
    m_updater = std::make_unique<TaviUpdater>(*m_prefs, *m_registry, notifier(),
                                              settings::updatePublicKey());
    // A downloaded update is installed as the app closes.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_updater.get(),
                &TaviUpdater::installOnExit);
    g_current = this;
}

void AppContext::start()
{
    m_store->init();
    m_link->hookUpTavi(*m_store);
    // Coming back to the foreground looks at the shared profile again.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) {
                    if (s == Qt::ApplicationActive)
                        m_link->resync();
                });
    }
}

AppContext::~AppContext()
{
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_translator.get());
    m_prefs->sync();
    if (g_current == this)
        g_current = nullptr;
}

AppContext* AppContext::current()
{
    return g_current;
}

I18n& AppContext::i18n()
{
    return I18n::instance();
}

void AppContext::attach(QQmlEngine& engine)
{
    QQmlEngine* e = &engine;
    connect(&I18n::instance(), &I18n::appLangChanged, e, [e] { e->retranslate(); });
}

} // namespace numerology
