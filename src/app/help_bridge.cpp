/*
 * Holds the state of the help page and talks to the help service for it. Opening the page clears
 * the previous visit, shows the saved topics and asks for fresh ones; questions and support
 * messages are posted as JSON and answered in callbacks. Each callback carries the session number
 * of its opening and does nothing if the bridge is gone, the page is closed or a later opening has
 * begun. QML gets the topics and answers as plain values converted from JSON.
 */
#include "app/help_bridge.h"

#include "app/app_context.h"
#include "app/notifier.h"
#include "i18n/i18n.h"
#include "services/tavi_help.h"
#include "services/tavi_link.h"
#include "services/tavi_registry.h"

#include <QPointer>
#include <QQmlEngine>

namespace numerology {

using Json = nlohmann::ordered_json;

namespace {

/// Help topics and answer sources as QML values (objects, lists, numbers, texts, null).
QVariant toVariant(const Json& json)
{
    switch (json.type()) {
    case Json::value_t::object: {
        // QVariantMap sorts by key, so the order of an object's fields is lost here, while arrays
        // keep theirs.
        QVariantMap map;
        for (auto it = json.begin(); it != json.end(); ++it)
            map.insert(QString::fromStdString(it.key()), toVariant(it.value()));
        return map;
    }
    case Json::value_t::array: {
        QVariantList list;
        for (const Json& v : json)
            list.append(toVariant(v));
        return list;
    }
    case Json::value_t::string:
        return QString::fromStdString(json.get<std::string>());
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return qint64(json.get<std::int64_t>());
    case Json::value_t::number_float:
        return json.get<double>();
    default:
        // This gives QML a real null; an invalid QVariant would arrive as undefined.
        return QVariant::fromValue(nullptr);
    }
}

} // namespace

HelpBridge::HelpBridge(AppContext& context, QObject* parent) : QObject(parent), m_context(context)
{}

TaviHelp& HelpBridge::help() const
{
    return m_context.help();
}

HelpBridge* HelpBridge::create(QQmlEngine* engine, QJSEngine*)
{
    return new HelpBridge(AppContext::of(*engine));
}

QVariantList HelpBridge::topics() const
{
    // The view is computed anew on each read and m_all stays unfiltered, so clearing the query
    // brings all the topics back. If the result were not an array, toList() would give an empty
    // list.
    return toVariant(TaviHelp::shown(m_all, m_query, m_opened)).toList();
}

void HelpBridge::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit topicsChanged();
}

QString HelpBridge::helpCenterUrl() const
{
    return help().serviceBase() + QStringLiteral("/help/");
}

void HelpBridge::open()
{
    // The number is raised before the refresh starts, so the callback below holds this opening's
    // own value.
    const int session = ++m_session;
    m_isOpen = true;
    m_all = help().taviHelpSaved();
    m_offline = false;
    m_query.clear();
    m_opened.clear();
    m_chats.clear();
    // A question whose answer was dropped by close() leaves this flag set; without the reset,
    // ask() would refuse every later question.
    m_asking = false;
    emit topicsChanged();
    emit chatsChanged();
    help().taviHelpRefresh([this, self = QPointer(this), session](std::optional<Json> topics) {
        // self must be tested first: the other two conditions read members, which is valid only
        // while the bridge exists.
        if (!self || !m_isOpen || session != m_session)
            return;
        if (topics)
            m_all = *topics;
        // A failed refresh keeps the saved topics on show and only marks the page as offline.
        m_offline = !topics;
        emit topicsChanged();
    });
}

void HelpBridge::close()
{
    m_isOpen = false;
}

void HelpBridge::openTopic(const QString& id)
{
    m_opened = id;
    // An old search could filter out the topic being opened. The reverse does not hold: setQuery()
    // leaves m_opened as it is.
    m_query.clear();
    emit topicsChanged();
}

void HelpBridge::ask(const QString& question)
{
    const QString q = question.trimmed();
    if (q.isEmpty() || m_asking)
        return;
    // The entry appears before the service replies, with a null answer that marks it as waiting.
    // The callback later fills in this same entry.
    m_chats.prepend(QVariantMap{{QStringLiteral("question"), q},
                                {QStringLiteral("answer"), QVariant::fromValue(nullptr)},
                                {QStringLiteral("sources"), QVariantList()}});
    m_asking = true;
    emit chatsChanged();
    const int session = m_session;
    const Json body{{"app", thisAppId.toStdString()},
                    {"question", q.toStdString()},
                    {"lang", m_context.i18n().appLang().toStdString()}};
    help().post(QStringLiteral("ask"), body,
                [this, self = QPointer(this), session](std::optional<Json> r) {
                    // The session test keeps an answer from an earlier opening out of the first
                    // entry, which by then may hold a different question.
                    if (!self || !m_isOpen || session != m_session || m_chats.isEmpty())
                        return;
                    m_asking = false;
                    // Answers come newest first, and only one question is open at a time.
                    QVariantMap chat = m_chats.first().toMap();
                    if (!r) {
                        // Only the answer is replaced here, so the entry keeps the empty source
                        // list it was created with.
                        chat[QStringLiteral("answer")] = m_context.i18n().rt(
                            QStringLiteral("No internet — showing the help saved on this device."));
                    } else if (r->value("_status", 0) == 429) {
                        chat[QStringLiteral("answer")] = m_context.i18n().rt(
                            QStringLiteral("Too many requests — please try again later."));
                    } else {
                        // A missing or non-text answer becomes an empty string rather than null,
                        // so the entry no longer counts as waiting.
                        const auto answer = r->find("answer");
                        QString text = answer != r->end() && answer->is_string()
                                           ? QString::fromStdString(answer->get<std::string>())
                                           : QString();
                        // The bold marks of Markdown are taken out: "Open **Settings**" becomes
                        // "Open Settings".
                        chat[QStringLiteral("answer")] = text.remove(QStringLiteral("**"));
                        QVariantList sources;
                        const auto list = r->find("sources");
                        if (list != r->end() && list->is_array()) {
                            for (const Json& s : *list) {
                                // Entries that are not objects are skipped, so a list of one
                                // object and one string yields a single source.
                                if (s.is_object())
                                    sources.append(toVariant(s));
                            }
                        }
                        chat[QStringLiteral("sources")] = sources;
                    }
                    // The map taken from the list is a copy, so it has to be written back for the
                    // change to show.
                    m_chats[0] = chat;
                    emit chatsChanged();
                });
}

void HelpBridge::contact(const QString& name, const QString& contact, const QString& message)
{
    // Only the contact and the message are required; an empty name is sent as it is. Spaces alone
    // count as empty.
    if (contact.trimmed().isEmpty() || message.trimmed().isEmpty()) {
        m_context.messages().show(m_context.i18n().rt(
            QStringLiteral("Please write your message and a phone number or email.")));
        return;
    }
    const int session = m_session;
    const Json body{{"app", thisAppId.toStdString()},
                    {"name", name.trimmed().toStdString()},
                    {"contact", contact.trimmed().toStdString()},
                    {"message", message.trimmed().toStdString()}};
    help().post(QStringLiteral("ticket"), body,
                [this, self = QPointer(this), session](std::optional<Json> r) {
                    // After the page closes, neither success nor failure is announced, although
                    // the message itself may have been delivered.
                    if (!self || !m_isOpen || session != m_session)
                        return;
                    const QString failed =
                        m_context.i18n().rt(QStringLiteral("Could not send — please try again."));
                    if (!r) {
                        m_context.messages().show(failed);
                    } else if (r->value("ok", Json(false)) == Json(true)) {
                        // The number may come as text or as a JSON number. Text is read directly
                        // because dump() would keep its quotes; the number 42 is dumped as 42.
                        const auto id = r->find("ticket_id");
                        QString ticket;
                        if (id != r->end())
                            ticket = id->is_string()
                                         ? QString::fromStdString(id->get<std::string>())
                                         : QString::fromStdString(id->dump());
                        m_context.messages().show(
                            m_context.i18n().rt(QStringLiteral(
                                "Thank you — we will reply on your phone or email. Ticket no.")) +
                            QLatin1Char(' ') + ticket);
                    } else if (r->value("_status", 0) == 429) {
                        // Status 429 is HTTP's "Too Many Requests", so the user is asked to wait
                        // instead of being told that sending failed.
                        m_context.messages().show(m_context.i18n().rt(
                            QStringLiteral("Too many requests — please try again later.")));
                    } else {
                        m_context.messages().show(failed);
                    }
                });
}

} // namespace numerology
