#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>

class QNetworkAccessManager;
class QNetworkReply;

namespace numerology {

struct HttpRequest
{
    static constexpr qint64 defaultMaxBytes = 1024 * 1024;

    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    /// Limit for the whole exchange, from sending to the last byte.
    int timeoutMs = 30000;
    /// Largest answer body taken, in bytes; past it the request fails at once.
    qint64 maxBytes = defaultMaxBytes;

    void addHeader(const QByteArray& name, const QByteArray& value)
    {
        headers.append(std::pair(name, value));
    }
};

struct HttpResponse
{
    /// False when no complete answer arrived: no connection, a TLS failure, the time limit, an
    /// answer larger than the request's maxBytes.
    bool completed = false;
    bool timedOut = false;
    bool tooLarge = false;
    int status = 0;
    /// Header names in lower case.
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString error;

    QByteArray header(const QByteArray& lowerName) const;
};

/// Requests on the UI thread's event loop, each with its own time limit. TLS errors are never
/// ignored.
class Http : public QObject
{
    Q_OBJECT

public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit Http(QObject* parent = nullptr);

    /// The callback runs exactly once, on the event loop, whatever happens; with an owner, only
    /// while the owner still exists (the request still ends by its limit).
    void send(const HttpRequest& request, Callback done, const QObject* owner = nullptr);

    /// A GET whose body the caller reads as it arrives (a large download), through the same
    /// network access, redirect policy and TLS checks; counted in flight until it finishes.
    QNetworkReply* stream(const QUrl& url);

    static QByteArray formBody(const QList<std::pair<QString, QString>>& fields);

    /// Requests sent whose callback has not run yet.
    int inFlight() const { return m_inFlight; }

private:
    QNetworkAccessManager* m_manager;
    int m_inFlight = 0;
};

} // namespace numerology
