#pragma once

// A programmable stand-in for the family web service, listening on 127.0.0.1 only.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslServer>
#include <QString>
#include <QTcpServer>

#include <utility>

class QTcpSocket;

namespace numerology::testing {

struct FakeRoute
{
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    /// Wait this long before answering; -1 never answers (a stalled service).
    int delayMs = 0;
    /// Announce the whole body but send only this many bytes, then close (-1: send it all).
    int truncateAt = -1;
    /// Leave out Content-Length: the body then ends when the connection closes.
    bool sendLength = true;
    /// Send the body in pieces of this size, one piece per dripMs (0: all at once).
    int dripBytes = 0;
    int dripMs = 0;
};

struct FakeRequest
{
    QByteArray method;
    QByteArray path;                                  // without the query
    QByteArray target;                                // as sent, with the query
    QList<std::pair<QByteArray, QByteArray>> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray& lowerName) const;
    bool hasHeader(const QByteArray& lowerName) const;
};

/// One connection a client opened: when, what it asked for, and when it went away.
struct FakeConnection
{
    QByteArray target;    // the last request line's target; empty until a request arrived
    qint64 openedMs = 0;  // since the service started
    qint64 closedMs = -1; // -1 while still open
    /// The last byte of the answer's body was handed to the socket.
    bool answeredWhole = false;

    bool open() const { return closedMs < 0; }
    qint64 lifetimeMs(qint64 nowMs) const { return (open() ? nowMs : closedMs) - openedMs; }
};

class FakeFamilyService : public QObject
{
    Q_OBJECT

public:
    explicit FakeFamilyService(QObject* parent = nullptr);
    /// An https service with the given certificate and key (PEM files).
    FakeFamilyService(const QString& certificatePath, const QString& keyPath,
                      QObject* parent = nullptr);
    ~FakeFamilyService() override;

    /// "http://127.0.0.1:PORT", to use as the family service base.
    QString base() const;
    /// Routes are keyed by method and path, e.g. ("POST", "/numerology/pdf").
    void setRoute(const QByteArray& method, const QByteArray& path, const FakeRoute& route);
    /// The answer for every route not set: 404 unless changed.
    void setFallback(const FakeRoute& route) { m_fallback = route; }

    const QList<FakeRequest>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    /// Every connection so far, in the order they were opened.
    const QList<FakeConnection>& connections() const { return m_connections; }
    qint64 nowMs() const { return m_clock.elapsed(); }
    /// Stops listening: from now on every connection is refused by the system.
    void refuseConnections() { m_server.close(); }

signals:
    void requestReceived(const numerology::testing::FakeRequest& request);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const FakeRoute& route);

    std::unique_ptr<QTcpServer> m_owned;
    QTcpServer& m_server;
    bool m_tls = false;
    QHash<QByteArray, FakeRoute> m_routes;
    FakeRoute m_fallback{404, {}, "not found"};
    QList<FakeRequest> m_requests;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<FakeConnection> m_connections;
    QHash<QTcpSocket*, qsizetype> m_connectionIndex;
    QElapsedTimer m_clock;
};

} // namespace numerology::testing
