#include "family_bridge.h"

#include "app_context.h"
#include "notifier.h"
#include "tavi_link.h"

#include <QGuiApplication>
#include <QPointer>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

FamilyBridge::FamilyBridge(QObject* parent) : QObject(parent)
{
    AppContext* c = AppContext::current();
    connect(&c->updater(), &TaviUpdater::updateCountChanged, this,
            &FamilyBridge::updateCountChanged);
    connect(&c->registry(), &TaviRegistry::versionChanged, this, &FamilyBridge::changed);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) {
                    if (s == Qt::ApplicationActive && m_open && !m_checking)
                        checkAgain();
                });
    }
}

int FamilyBridge::updateCount() const
{
    return AppContext::current()->updater().updateCount();
}

QVariantList FamilyBridge::chips() const
{
    QVariantList out;
    for (const QString& key : {u"name"_s, u"dob"_s, u"mobile"_s, u"business"_s, u"vehicle"_s,
                               u"plot_l"_s, u"plot_b"_s, u"bearing"_s, u"facing"_s}) {
        const QString value = profileValue(m_details, key);
        if (!value.isEmpty())
            out.append(
                QVariantMap{{u"key"_s, key}, {u"text"_s, taviFieldName(key) + u": "_s + value}});
    }
    return out;
}

QVariantList FamilyBridge::apps() const
{
    QVariantList out;
    for (const TaviApp& app : AppContext::current()->registry().taviApps()) {
        if (app.id == thisAppId)
            continue;
        out.append(QVariantMap{{u"id"_s, app.id},
                               {u"name"_s, app.name},
                               {u"emoji"_s, app.emoji},
                               {u"about"_s, taviAbout(app)}});
    }
    return out;
}

QString FamilyBridge::released() const
{
    return m_update ? rt(u"Released"_s) + u" "_s + taviBuildDate(m_update->build) : QString();
}

QString FamilyBridge::thisEmoji() const
{
    const auto app = AppContext::current()->registry().taviAppById(thisAppId);
    return app ? app->emoji : QString();
}

QString FamilyBridge::updateTitle() const
{
    return m_update ? m_update->app.emoji + u" "_s + m_update->app.name : QString();
}

void FamilyBridge::startupCheck()
{
    AppContext::current()->updater().taviCheckForUpdates();
}

void FamilyBridge::open()
{
    AppContext* c = AppContext::current();
    m_open = true;
    ++m_session;
    m_loaded = false;
    m_checking = false;
    m_update.reset();
    c->link().installedTaviApps();
    // The shared file's values, overlaid with this app's own non-blank ones.
    m_details = c->link().loadTaviProfile();
    for (const auto& [key, value] : c->link().taviProfileOf()) {
        if (value.trimmed().isEmpty())
            continue;
        bool replaced = false;
        for (auto& entry : m_details) {
            if (entry.first == key) {
                entry.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            m_details.append({key, value});
    }
    m_loaded = true;
    emit changed();
    checkAgain();
}

void FamilyBridge::close()
{
    m_open = false;
}

void FamilyBridge::checkAgain()
{
    if (!m_open || m_checking)
        return;
    m_checking = true;
    emit changed();
    const int session = m_session;
    AppContext::current()->updater().taviSelfUpdate(
        [self = QPointer(this), session](std::optional<TaviUpdate> update) {
            if (!self || !self->m_open || session != self->m_session)
                return;
            self->finishCheck(update);
        },
        true);
}

void FamilyBridge::finishCheck(const std::optional<TaviUpdate>& update)
{
    AppContext::current()->updater().setUpdateCount(update ? 1 : 0);
    m_update = update;
    m_checking = false;
    emit changed();
}

void FamilyBridge::connectApps()
{
    if (m_connecting || chips().isEmpty())
        return;
    m_connecting = true;
    emit changed();
    const std::optional<int> others = AppContext::current()->link().shareTaviProfile(m_details);
    m_connecting = false;
    emit changed();
    if (!others)
        notifier().show(rt(u"Could not save the shared profile."_s));
    else if (*others < 1)
        notifier().show(rt(u"No other TAVI app to connect yet."_s));
    else
        notifier().show(rt(u"Connected — your other TAVI apps now have these details."_s));
}

void FamilyBridge::openApp(const QString& id)
{
    AppContext* c = AppContext::current();
    const auto app = c->registry().taviAppById(id);
    if (!app || !c->link().openTaviApp(*app))
        notifier().show(rt(u"Could not open it."_s));
}

void FamilyBridge::runUpdate()
{
    if (!m_update)
        return;
    AppContext::current()->updater().runTaviUpdate(
        *m_update,
        [self = QPointer(this)](double fraction) {
            if (self)
                emit self->updateProgress(fraction);
        },
        [self = QPointer(this)](bool ok) {
            if (self)
                emit self->updateFinished(ok);
        });
}

} // namespace numerology
