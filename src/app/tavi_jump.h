#pragma once

#include <QObject>
#include <QString>

namespace numerology {

/// The latest request to show a tab by its jump name. Every post notifies, even when the same
/// tab is asked for twice in a row.
class TaviJump : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString tab READ tab NOTIFY posted)

public:
    using QObject::QObject;

    QString tab() const { return m_tab; }
    Q_INVOKABLE void post(const QString& tab)
    {
        m_tab = tab;
        emit posted();
    }
    /// Posts a jump that names a tab; "home" and an empty name do nothing.
    void jumpTo(const QString& tab);

signals:
    void posted();

private:
    QString m_tab;
};

} // namespace numerology
