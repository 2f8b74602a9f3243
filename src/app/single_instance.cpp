#include "app/single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

namespace numerology {

namespace {

const QByteArray activateRequest = "activate\n";
const QByteArray activateAnswer = "ok\n";

QString folderOr(const QString& folder)
{
    return folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                            : folder;
}

} // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder, QObject* parent)
    : QObject(parent),
      m_socketPath(folderOr(folder) + QLatin1Char('/') + name + QStringLiteral(".socket")),
      m_lock(folderOr(folder) + QLatin1Char('/') + name + QStringLiteral(".lock"))
{
    // Held while this copy runs; a dead holder's lock is stale whatever its age.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = m_server.nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (peer->bytesAvailable() < activateRequest.size())
                    return;
                const QByteArray request = peer->read(activateRequest.size());
                if (request == activateRequest) {
                    peer->write(activateAnswer);
                    peer->flush();
                    emit activationRequested();
                }
                peer->disconnectFromServer();
            });
        }
    });
}

SingleInstance::Role SingleInstance::claim(int waitMs)
{
    QDir().mkpath(QFileInfo(m_socketPath).absolutePath());
    const QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (m_lock.tryLock(0))
            return listen() ? Role::Primary : Role::Alone;
        if (m_lock.error() != QLockFile::LockFailedError)
            return Role::Alone;
        // The holder is alive; it may still be starting, so its socket can come a little later.
        if (handOver(int(std::min<qint64>(500, std::max<qint64>(1, deadline.remainingTime())))))
            return Role::HandedOver;
        if (deadline.hasExpired())
            return Role::Alone;
        QThread::msleep(100);
    }
}

bool SingleInstance::listen()
{
    // Whatever socket file is there was left by a copy that no longer holds the lock.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    return m_server.listen(m_socketPath);
}

bool SingleInstance::handOver(int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(activateRequest);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy answers once it has taken the request; a copy too busy to answer has
    // still been reached and will show its window when it can.
    socket.waitForReadyRead(2000);
    socket.disconnectFromServer();
    return true;
}

} // namespace numerology
