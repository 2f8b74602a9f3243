#include "app_context.h"

#include "http.h"
#include "i18n.h"
#include "notifier.h"
#include "num_store.h"
#include "numerology_settings.h"
#include "preferences.h"
#include "report_actions.h"
#include "tavi_content.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QQmlEngine>
#include <QUrl>

namespace numerology {

namespace {
AppContext* g_current = nullptr;
}

AppContext::AppContext(const QString& prefsPath, QObject* parent) : QObject(parent)
{
    m_prefs = prefsPath.isEmpty() ? std::make_unique<Preferences>()
                                  : std::make_unique<Preferences>(prefsPath);
    I18n::instance().initI18n(m_prefs.get(), taviContent(*m_prefs));
    m_store = std::make_unique<NumStore>(m_prefs.get());
    m_translator = std::make_unique<CatalogTranslator>(&I18n::instance());
    QCoreApplication::installTranslator(m_translator.get());
    m_reports = std::make_unique<ReportActions>(http(), notifier(), settings::familyServiceBase());
    m_reports->setOpener(
        [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    g_current = this;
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
