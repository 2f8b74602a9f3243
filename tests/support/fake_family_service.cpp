/*
 * Answers HTTP requests on a local port with prepared routes and records what each client did. A
 * new connection gets an entry in m_connections, found again through m_connectionIndex; its bytes
 * gather in m_buffers until a request is whole. The request is then recorded, announced by
 * requestReceived and answered from m_routes or, failing that, m_fallback. Answers leave through
 * timers, so they can be delayed, cut short or sent in drips. All of it runs on signals and
 * timers, so nothing happens unless the event loop runs.
 */
#include "fake_family_service.h"

#include <QFile>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTcpSocket>
#include <QTimer>

namespace numerology::testing {

// The first header of that name wins. Names are stored in lower case, so the argument must be too.
// An absent header and an empty one both give an empty value; hasHeader() tells them apart.
QByteArray FakeRequest::header(const QByteArray& lowerName) const
{
    for (const auto& [name, value] : headers) {
        if (name == lowerName)
            return value;
    }
    return {};
}

bool FakeRequest::hasHeader(const QByteArray& lowerName) const
{
    for (const auto& h : headers) {
        if (h.first == lowerName)
            return true;
    }
    return false;
}

// m_server refers to the object m_owned holds, so m_owned must stay declared before it. Port 0
// lets the system pick a free port, which base() then reports.
FakeFamilyService::FakeFamilyService(QObject* parent)
    : QObject(parent), m_owned(std::make_unique<QTcpServer>()), m_server(*m_owned)
{
    m_clock.start();
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &FakeFamilyService::onConnection);
}

namespace {

std::unique_ptr<QTcpServer> tlsServer(const QString& certificatePath, const QString& keyPath)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    QFile cert(certificatePath);
    QFile key(keyPath);
    if (cert.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly)) {
        config.setLocalCertificate(QSslCertificate(cert.readAll(), QSsl::Pem));
        // The key is read as RSA in PEM form; another kind of key gives a null key here.
        config.setPrivateKey(QSslKey(key.readAll(), QSsl::Rsa, QSsl::Pem));
    }
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(config);
    return server;
}

} // namespace

FakeFamilyService::FakeFamilyService(const QString& certificatePath, const QString& keyPath,
                                     QObject* parent)
    : QObject(parent), m_owned(tlsServer(certificatePath, keyPath)), m_server(*m_owned), m_tls(true)
{
    m_clock.start();
    m_server.listen(QHostAddress::LocalHost, 0);
    // A TLS server queues a socket only after its handshake, later than newConnection is emitted.
    // This signal comes once the socket can be fetched, so openedMs counts from then.
    connect(&m_server, &QTcpServer::pendingConnectionAvailable, this,
            &FakeFamilyService::onConnection);
}

FakeFamilyService::~FakeFamilyService()
{
    // Sockets announce their end to this object; close them while it is still whole.
    // Direct children only: a TLS socket owns a plain socket that goes with it.
    for (QTcpSocket* socket : m_server.findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
        // Deleting an open socket emits disconnected, and the handler for it would touch the
        // records and schedule a second deletion.
        socket->disconnect(this);
        delete socket;
    }
}

QString FakeFamilyService::base() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_server.serverPort());
}

void FakeFamilyService::setRoute(const QByteArray& method, const QByteArray& path,
                                 const FakeRoute& route)
{
    m_routes.insert(method + ' ' + path, route);
}

void FakeFamilyService::onConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // The size before the append is the position of the new entry. Entries are never removed
        // from m_connections, so these positions stay valid.
        m_connectionIndex.insert(socket, m_connections.size());
        m_connections.append(FakeConnection{{}, m_clock.elapsed(), -1});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (const auto index = m_connectionIndex.constFind(socket);
                index != m_connectionIndex.cend()) {
                m_connections[*index].closedMs = m_clock.elapsed();
                // The record stays, but the socket's address is forgotten, since a later socket
                // may get the same one. Deletion is put off because this runs inside the socket's
                // own signal.
                m_connectionIndex.erase(index);
            }
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// Runs for every piece that arrives. Until the headers and the announced body are complete it
// returns and leaves the bytes in the buffer for the next call.
void FakeFamilyService::onReadable(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    FakeRequest request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    // A target of "/a?b=1" gives the path "/a"; routes are looked up by path, so the query does
    // not affect the choice.
    request.path = request.target.split('?').value(0);
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name == "content-length")
            length = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n". With headers ending at 100 and a Content-Length of 20,
    // the request is whole at 124 bytes; without that header the body counts as empty.
    if (buffer.size() < headerEnd + 4 + length)
        return;
    request.body = buffer.mid(headerEnd + 4, length);
    buffer.remove(0, headerEnd + 4 + length);
    m_requests.append(request);
    if (const auto index = m_connectionIndex.constFind(socket); index != m_connectionIndex.cend())
        m_connections[*index].target = request.target;
    emit requestReceived(request);
    // The route is looked up after the signal, so a directly connected slot can still set the
    // answer for this very request.
    answer(socket, m_routes.value(request.method + ' ' + request.path, m_fallback));
}

void FakeFamilyService::answer(QTcpSocket* socket, const FakeRoute& route)
{
    if (route.delayMs < 0)
        return;
    // The client may leave during the delay, and its socket is then deleted; the guard turns null
    // and the answer is dropped.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(route.delayMs, this, [this, guard, route] {
        if (!guard)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Fake\r\n";
        for (const auto& [name, value] : route.headers)
            head += name + ": " + value + "\r\n";
        // The length is that of the full body even when truncateAt cuts it: a body of 1000 bytes
        // cut at 10 announces 1000 and sends 10.
        if (route.sendLength)
            head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        guard->write(head);
        const QByteArray body =
            route.truncateAt >= 0 ? route.body.left(route.truncateAt) : route.body;
        const auto sentWhole = [this, guard] {
            if (const auto index = m_connectionIndex.constFind(guard.data());
                index != m_connectionIndex.cend())
                m_connections[*index].answeredWhole = true;
        };
        if (route.dripBytes <= 0) {
            guard->write(body);
            sentWhole();
            // The socket closes only after the bytes already written have gone out.
            guard->disconnectFromHost();
            return;
        }
        // Shared because the drip goes on after this function has returned. The timer belongs to
        // the socket and ends with it.
        auto offset = std::make_shared<qsizetype>(0);
        auto* timer = new QTimer(guard);
        connect(timer, &QTimer::timeout, guard, [guard, body, offset, route, timer, sentWhole] {
            // The last piece may be shorter: 10 bytes in pieces of 4 go out as 4, 4 and 2, and the
            // offset of 12 then ends the drip.
            guard->write(body.mid(*offset, route.dripBytes));
            *offset += route.dripBytes;
            if (*offset >= body.size()) {
                timer->stop();
                sentWhole();
                guard->disconnectFromHost();
            }
        });
        timer->start(route.dripMs);
    });
}

} // namespace numerology::testing
