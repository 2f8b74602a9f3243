#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace numerology {

/// One running copy of the app per user. The first copy holds a lock and listens on a local
/// socket in the user's runtime folder; a later start asks it to come forward and ends. A lock
/// or socket left by a killed copy is taken over.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        /// This is the running copy; later starts reach it.
        Primary,
        /// Another copy runs and was asked to show its window; this one should end.
        HandedOver,
        /// Neither: the folder is unusable or the running copy does not answer.
        Alone,
    };

    /// folder empty: the user's runtime folder.
    explicit SingleInstance(const QString& name, const QString& folder = QString(),
                            QObject* parent = nullptr);

    /// Decides which copy this is, waiting up to waitMs for a copy that is still starting.
    Role claim(int waitMs = 3000);
    QString socketPath() const { return m_socketPath; }

signals:
    /// A later start asked this copy to show its window.
    void activationRequested();

private:
    bool listen();
    bool handOver(int timeoutMs);

    QString m_socketPath;
    QLockFile m_lock;
    QLocalServer m_server;
};

} // namespace numerology
