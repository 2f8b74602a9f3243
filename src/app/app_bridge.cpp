#include "app_bridge.h"

#include "app_context.h"
#include "i18n.h"
#include "numerology_settings.h"

#include <QQmlEngine>

namespace numerology {

namespace {
QList<AppBridge*> g_bridges;
}

AppBridge::AppBridge(QObject* parent) : QObject(parent)
{
    connect(&I18n::instance(), &I18n::appLangChanged, this, &AppBridge::langChanged);
    g_bridges.append(this);
    connect(this, &QObject::destroyed, [this] { g_bridges.removeAll(this); });
}

AppBridge* AppBridge::create(QQmlEngine*, QJSEngine*)
{
    return new AppBridge;
}

NumStore* AppBridge::store() const
{
    return &AppContext::current()->store();
}

TaviJump* AppBridge::jump() const
{
    return &taviJump();
}

Notifier* AppBridge::messages() const
{
    return &notifier();
}

void AppBridge::setDark(bool dark)
{
    setDarkMode(dark);
}

void AppBridge::setDarkMode(bool dark)
{
    if (dark == s_dark)
        return;
    s_dark = dark;
    for (AppBridge* b : std::as_const(g_bridges))
        emit b->darkChanged();
}

QString AppBridge::lang() const
{
    return I18n::instance().appLang();
}

QString AppBridge::langShort() const
{
    const QString s = numerology::langShort(lang());
    return s.isEmpty() ? QStringLiteral("EN") : s;
}

QVariantList AppBridge::languages() const
{
    QVariantList out;
    for (const Language& l : numerology::languages()) {
        out.append(QVariantMap{{QStringLiteral("code"), l.code},
                               {QStringLiteral("name"), l.name},
                               {QStringLiteral("short"), l.shortName}});
    }
    return out;
}

QString AppBridge::courseUrl() const
{
    return settings::coursePageUrl();
}

void AppBridge::setLang(const QString& code)
{
    I18n::instance().setLang(code);
}

QString AppBridge::t(const QString& text) const
{
    return numerology::t(text);
}

} // namespace numerology
