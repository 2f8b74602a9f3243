#pragma once

#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

namespace numerology {

class Http;
class Preferences;

/// Help topics from the family web service (stored for offline use), questions and tickets.
class TaviHelp : public QObject
{
    Q_OBJECT

public:
    using Json = nlohmann::ordered_json;
    static constexpr const char* topicsKey = "tavi.help.topics";
    static constexpr int topicsTimeoutMs = 8000;
    static constexpr int postTimeoutMs = 30000;
    /// Largest topic list taken; the built-in one is 5 kB.
    static constexpr qint64 topicsMaxBytes = 2 * 1024 * 1024;
    /// Largest answer to a question or a ticket taken: a text and the topics it cites.
    static constexpr qint64 postMaxBytes = 512 * 1024;

    TaviHelp(Preferences& prefs, Http& http, QString serviceBase, QObject* parent = nullptr);

    /// A topic list document (an array, or an object with "topics") as its object elements.
    static Json decode(const QByteArray& text);
    static Json builtinTopics();
    /// The topics whose search text holds every word of the query; the opened one first.
    static Json shown(const Json& topics, const QString& query, const QString& openedId);

    Json taviHelpSaved() const;
    /// Fetches and stores the topics; nullopt when nothing usable came.
    void taviHelpRefresh(std::function<void(std::optional<Json>)> done);
    /// POSTs JSON to /api/v1/help/<path>; the answer object with "_status", or nullopt.
    void post(const QString& path, const Json& body, std::function<void(std::optional<Json>)> done);

    QString serviceBase() const { return m_base; }

private:
    Preferences& m_prefs;
    Http& m_http;
    QString m_base;
};

} // namespace numerology
