/*
 * Backs the QML page that shows the user's details, the sibling apps and this app's pending
 * update. Opening the page rebuilds the details from two sources and starts an update check, whose
 * answer arrives in a callback and is stored only while that same opening is current. The page's
 * state is published through one shared signal, so a method sets its fields before emitting it.
 * Sharing and updating then act on what the last opening and check left behind.
 */
#include "app/family_bridge.h"

#include "app/app_context.h"
#include "app/notifier.h"
#include "i18n/i18n.h"
#include "services/tavi_link.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

FamilyBridge::FamilyBridge(AppContext& context, QObject* parent)
    : QObject(parent), m_context(context)
{
    AppContext* c = &m_context;
    connect(&c->updater(), &TaviUpdater::updateCountChanged, this,
            &FamilyBridge::updateCountChanged);
    // apps() and thisEmoji() are computed from the registry on each read, so a registry change is
    // passed on for QML to read them again.
    connect(&c->registry(), &TaviRegistry::versionChanged, this, &FamilyBridge::changed);
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) {
                    // Returning to the foreground repeats the check, but only for an open page.
                    if (s == Qt::ApplicationActive && m_open && !m_checking)
                        checkAgain();
                });
    }
}

FamilyBridge* FamilyBridge::create(QQmlEngine* engine, QJSEngine*)
{
    return new FamilyBridge(AppContext::of(*engine));
}

int FamilyBridge::updateCount() const
{
    return m_context.updater().updateCount();
}

bool FamilyBridge::systemInstall() const
{
    return !m_context.updater().updatesInPlace();
}

QVariantList FamilyBridge::chips() const
{
    QVariantList out;
    // The list fixes both the order and the choice of chips: a detail under another key stays in
    // m_details without a chip.
    for (const QString& key : {u"name"_s, u"dob"_s, u"mobile"_s, u"business"_s, u"vehicle"_s,
                               u"plot_l"_s, u"plot_b"_s, u"bearing"_s, u"facing"_s}) {
        const QString value = profileValue(m_details, key);
        if (!value.isEmpty())
            out.append(
                QVariantMap{{u"key"_s, key},
                            {u"text"_s, taviFieldName(key, m_context.i18n()) + u": "_s + value}});
    }
    return out;
}

QVariantList FamilyBridge::apps() const
{
    QVariantList out;
    for (const TaviApp& app : m_context.registry().taviApps()) {
        if (app.id == thisAppId)
            continue;
        out.append(QVariantMap{{u"id"_s, app.id},
                               {u"name"_s, app.name},
                               {u"emoji"_s, app.emoji},
                               {u"about"_s, taviAbout(app, m_context.i18n())}});
    }
    return out;
}

QString FamilyBridge::released() const
{
    return m_update ? m_context.i18n().rt(u"Released"_s) + u" "_s + taviBuildDate(m_update->build)
                    : QString();
}

QString FamilyBridge::thisEmoji() const
{
    const auto app = m_context.registry().taviAppById(thisAppId);
    return app ? app->emoji : QString();
}

QString FamilyBridge::updateTitle() const
{
    return m_update ? m_update->app.emoji + u" "_s + m_update->app.name : QString();
}

void FamilyBridge::open()
{
    AppContext* c = &m_context;
    m_open = true;
    // A new number makes the answers to earlier checks stale, and clearing m_checking lets
    // checkAgain() below start even if one of them is still running.
    ++m_session;
    m_loaded = false;
    m_checking = false;
    m_update.reset();
    c->link().installedTaviApps();
    // The shared file's values, overlaid with this app's own non-blank ones.
    m_details = c->link().loadTaviProfile();
    // With shared name A and dob B, and own name C and a blank dob, the result is name C and dob
    // B. Trimming only decides what is blank; the value is stored as it came.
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
    // A running check leaves m_checking set, since its answer will be dropped; the next open()
    // clears it.
    m_open = false;
}

void FamilyBridge::checkAgain()
{
    if (!m_open || m_checking)
        return;
    m_checking = true;
    emit changed();
    const int session = m_session;
    m_context.updater().taviSelfUpdate(
        [self = QPointer(this), session](std::optional<TaviUpdate> update) {
            // Testing m_open alone is not enough: after a close and a second opening, the first
            // opening's answer would find the page open and end the second check early.
            if (!self || !self->m_open || session != self->m_session)
                return;
            self->finishCheck(update);
        },
        true);
}

void FamilyBridge::finishCheck(const std::optional<TaviUpdate>& update)
{
    // An empty answer also clears an update found earlier, so the count and hasUpdate() agree.
    m_context.updater().setUpdateCount(update ? 1 : 0);
    m_update = update;
    m_checking = false;
    emit changed();
}

void FamilyBridge::connectApps()
{
    // Details made up only of keys without a chip count as nothing to share, although the whole of
    // m_details is passed on below.
    if (m_connecting || chips().isEmpty())
        return;
    m_connecting = true;
    emit changed();
    const std::optional<int> others = m_context.link().shareTaviProfile(m_details);
    m_connecting = false;
    emit changed();
    if (!others)
        m_context.messages().show(m_context.i18n().rt(u"Could not save the shared profile."_s));
    else if (*others < 1)
        m_context.messages().show(m_context.i18n().rt(u"No other TAVI app to connect yet."_s));
    else
        m_context.messages().show(
            m_context.i18n().rt(u"Connected — your other TAVI apps now have these details."_s));
}

void FamilyBridge::openApp(const QString& id)
{
    AppContext* c = &m_context;
    const auto app = c->registry().taviAppById(id);
    if (!app || !c->link().openTaviApp(*app))
        m_context.messages().show(m_context.i18n().rt(u"Could not open it."_s));
}

// Progress and result are reported even after close(): the callbacks test only that the bridge
// still exists, not the session.
void FamilyBridge::runUpdate()
{
    if (!m_update)
        return;
    m_context.updater().runTaviUpdate(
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
