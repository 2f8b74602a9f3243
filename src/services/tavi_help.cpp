/*
 * Finds help topics for display and sends questions to the help service. Topic text from the
 * service, the preferences or the built-in resource goes through one decoder, which reduces it to
 * an array of objects, so the search can look up members without checking kinds again. A refresh
 * stores the decoded list under topicsKey, where taviHelpSaved later finds it; the built-in list
 * stands in while nothing usable is stored. Results of network calls arrive through the done
 * callback, which must hold a function because it is called untested.
 */
#include "services/tavi_help.h"
#include "services/service_routes.h"

#include "services/http.h"
#include "services/tavi_registry.h"
#include "store/preferences.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace numerology {

TaviHelp::TaviHelp(Preferences& prefs, Http& http, QString serviceBase, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_http(http), m_base(std::move(serviceBase))
{}

TaviHelp::Json TaviHelp::decode(const QByteArray& text)
{
    // With exceptions turned off, malformed text gives a discarded value that is neither object
    // nor array, so it ends as the empty array below.
    Json doc = Json::parse(text.toStdString(), nullptr, false);
    if (doc.is_object()) {
        const auto topics = doc.find("topics");
        // The conditional makes a copy of the member first, so the list survives the replacement
        // of the object that holds it.
        doc = topics == doc.end() ? Json() : *topics;
    }
    Json out = Json::array();
    if (!doc.is_array())
        return out;
    for (const Json& element : doc) {
        if (element.is_object())
            out.push_back(element);
    }
    return out;
}

TaviHelp::Json TaviHelp::builtinTopics()
{
    QFile file(QStringLiteral(":/assets/help_topics.json"));
    return file.open(QIODevice::ReadOnly) ? decode(file.readAll()) : Json::array();
}

namespace {

QString text(const TaviHelp::Json& topic, const char* key)
{
    const auto it = topic.find(key);
    return it != topic.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                : QString();
}

QStringList texts(const TaviHelp::Json& topic, const char* key)
{
    QStringList out;
    const auto it = topic.find(key);
    if (it == topic.end() || !it->is_array())
        return out;
    for (const auto& v : *it) {
        if (v.is_string())
            out.append(QString::fromStdString(v.get<std::string>()));
    }
    return out;
}

QString searchText(const TaviHelp::Json& topic)
{
    // The joining space keeps a query word, which has no white space itself, from matching across
    // the end of one field and the start of the next.
    QStringList parts{text(topic, "title"), text(topic, "summary"), text(topic, "purpose")};
    parts += texts(topic, "tags");
    parts += texts(topic, "steps");
    return parts.join(QLatin1Char(' ')).toLower();
}

} // namespace

TaviHelp::Json TaviHelp::shown(const Json& topics, const QString& query, const QString& openedId)
{
    static const QRegularExpression space(QStringLiteral("\\s+"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = query.toLower().split(space, Qt::SkipEmptyParts);
    Json matching = Json::array();
    for (const Json& topic : topics) {
        const QString haystack = searchText(topic);
        // An empty or blank query gives no words, and all_of over nothing is true, so every topic
        // matches. "Lo  Shu" becomes "lo" and "shu", which may stand in different fields.
        if (std::all_of(words.begin(), words.end(),
                        [&](const QString& w) { return haystack.contains(w); }))
            matching.push_back(topic);
    }
    if (openedId.isEmpty())
        return matching;
    // Two passes keep the remaining order: matches a, b, c with c opened give c, a, b. An opened
    // topic that fails the query is not brought back.
    Json out = Json::array();
    for (const Json& topic : matching) {
        if (text(topic, "id") == openedId)
            out.push_back(topic);
    }
    for (const Json& topic : matching) {
        if (text(topic, "id") != openedId)
            out.push_back(topic);
    }
    return out;
}

TaviHelp::Json TaviHelp::taviHelpSaved() const
{
    if (const auto stored = m_prefs.text(QLatin1String(topicsKey))) {
        Json topics = decode(stored->toUtf8());
        // A stored text that decodes to no topics counts as missing, so the built-in list is used.
        if (!topics.empty())
            return topics;
    }
    return builtinTopics();
}

void TaviHelp::taviHelpRefresh(std::function<void(std::optional<Json>)> done)
{
    HttpRequest request;
    request.url = QUrl(routes::helpTopics(m_base));
    request.timeoutMs = topicsTimeoutMs;
    request.maxBytes = topicsMaxBytes;
    m_http.send(
        request,
        [this, done = std::move(done)](const HttpResponse& r) {
            if (!r.completed || r.status != 200) {
                done(std::nullopt);
                return;
            }
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            utf8.decode(r.body);
            const Json topics = utf8.hasError() ? Json::array() : decode(r.body);
            // An empty list is treated as a failure before anything is stored, so it cannot
            // replace a good saved one.
            if (topics.empty()) {
                done(std::nullopt);
                return;
            }
            m_prefs.setText(QLatin1String(topicsKey), QString::fromStdString(topics.dump()));
            m_prefs.sync();
            done(topics);
        },
        this);
}

void TaviHelp::post(const QString& path, const Json& body,
                    std::function<void(std::optional<Json>)> done)
{
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(routes::helpAction(m_base, path));
    request.addHeader("Content-Type", "application/json");
    request.body =
        QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
    request.timeoutMs = postTimeoutMs;
    request.maxBytes = postMaxBytes;
    m_http.send(
        request,
        [done = std::move(done)](const HttpResponse& r) {
            // The HTTP status is not tested here: a 404 with a JSON object as its body still
            // reaches the caller, who must look at "_status".
            if (!r.completed) {
                done(std::nullopt);
                return;
            }
            Json answer = Json::parse(r.body.toStdString(), nullptr, false);
            if (!answer.is_object()) {
                done(std::nullopt);
                return;
            }
            // Set after parsing, so it overwrites a "_status" member sent by the service.
            answer["_status"] = r.status;
            done(answer);
        },
        this);
}

} // namespace numerology
