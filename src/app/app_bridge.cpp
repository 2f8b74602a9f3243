/*
 * Gives QML a single object through which it reads and drives the app. Nearly all calls pass
 * straight to a service reached through the AppContext, which is held by reference and so must
 * outlive the bridge. Changes of language and theme come back as signals relayed from the context.
 * The bridge's own state is one waiting Check tools request: checkInTools stores it, and
 * takeToolsCheck hands it over and clears it.
 */
#include "app/app_bridge.h"

#include "app/app_context.h"
#include "app/people_backup.h"
#include "config/build_config.h"
#include "i18n/i18n.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QStandardPaths>

#include <utility>

namespace numerology {

AppBridge::AppBridge(AppContext& context, QObject* parent) : QObject(parent), m_context(context)
{
    connect(&m_context.i18n(), &I18n::appLangChanged, this, &AppBridge::langChanged);
    connect(&m_context, &AppContext::darkChanged, this, &AppBridge::darkChanged);
}

// The form of factory QML calls for a singleton type. It finds the context through the engine, so
// the context must be attached before QML first uses the bridge.
AppBridge* AppBridge::create(QQmlEngine* engine, QJSEngine*)
{
    return new AppBridge(AppContext::of(*engine));
}

NumStore* AppBridge::store() const
{
    return &m_context.store();
}

TaviJump* AppBridge::jump() const
{
    return &m_context.jump();
}

Notifier* AppBridge::messages() const
{
    return &m_context.messages();
}

bool AppBridge::dark() const
{
    return m_context.dark();
}

void AppBridge::setDark(bool dark)
{
    m_context.setDark(dark);
}

QString AppBridge::lang() const
{
    return m_context.i18n().appLang();
}

QString AppBridge::langShort() const
{
    // The qualified name is needed: inside this method a plain langShort would find the member
    // itself.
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
    return build_config::coursePageUrl();
}

QUrl AppBridge::peopleFolder() const
{
    // A fresh account may have no Documents folder yet; the dialog would show its own.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

void AppBridge::resetAll()
{
    m_context.backup().reset();
}

bool AppBridge::saveAndNext()
{
    // Read before saving, because the store then moves on to the next person and may no longer
    // hold this name.
    const QString name = m_context.store().name().trimmed();
    if (!m_context.store().saveAndNext())
        return false;
    // The text is translated with its placeholder still in it and the name is put in afterwards,
    // so one catalog entry serves all names.
    m_context.messages().show(t(QStringLiteral("Saved {name}. Ready for the next person."))
                                  .replace(QStringLiteral("{name}"), name),
                              4000);
    emit editPersonRequested();
    return true;
}

void AppBridge::exportPeople(const QUrl& folder)
{
    // toLocalFile gives an empty string for a URL that is not a local file.
    m_context.backup().exportToFolder(folder.toLocalFile());
}

void AppBridge::importPeople(const QUrl& file)
{
    m_context.backup().importFrom(file.toLocalFile());
}

void AppBridge::setLang(const QString& code)
{
    m_context.i18n().setLang(code);
}

QString AppBridge::t(const QString& text) const
{
    return m_context.i18n().t(text);
}

void AppBridge::checkInTools(const QString& name, const QString& dobIso, const QStringList& items)
{
    // Replaces a request that has not been taken yet, so only the latest one is kept.
    m_toolsCheck = {{QStringLiteral("name"), name},
                    {QStringLiteral("dobIso"), dobIso},
                    {QStringLiteral("items"), items}};
    // A Check tools tab already shown takes it now; one made by the jump takes it when made.
    emit toolsCheckPosted();
    m_context.jump().post(QStringLiteral("tools"));
}

QVariant AppBridge::takeToolsCheck()
{
    // A wrapped nullptr reaches QML as null, whereas an empty QVariant would arrive as undefined.
    if (m_toolsCheck.isEmpty())
        return QVariant::fromValue(nullptr);
    // Returns the request and empties the member in one step, so a second caller gets null and the
    // same check is not run twice.
    return std::exchange(m_toolsCheck, {});
}

} // namespace numerology
