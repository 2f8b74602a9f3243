#pragma once

#include "services/tavi_link.h"
#include "services/tavi_update.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace numerology {

class AppContext;

/// The family apps button and page for QML: sharing the details, this app's update, and the
/// family's other apps.
class FamilyBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Family)
    QML_SINGLETON
    Q_PROPERTY(int updateCount READ updateCount NOTIFY updateCountChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QVariantList apps READ apps NOTIFY changed)
    Q_PROPERTY(bool connecting READ connecting NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool hasUpdate READ hasUpdate NOTIFY changed)
    Q_PROPERTY(QString released READ released NOTIFY changed)
    Q_PROPERTY(QString thisEmoji READ thisEmoji NOTIFY changed)
    Q_PROPERTY(QString updateTitle READ updateTitle NOTIFY changed)
    /// The app is installed for the whole system: its package manager updates it, not the page.
    Q_PROPERTY(bool systemInstall READ systemInstall CONSTANT)

public:
    explicit FamilyBridge(AppContext& context, QObject* parent = nullptr);
    static FamilyBridge* create(QQmlEngine* engine, QJSEngine* js);

    int updateCount() const;
    bool loaded() const { return m_loaded; }
    QVariantList chips() const;
    QVariantList apps() const;
    bool connecting() const { return m_connecting; }
    bool checking() const { return m_checking; }
    bool hasUpdate() const { return m_update.has_value(); }
    QString released() const;
    QString thisEmoji() const;
    QString updateTitle() const;
    bool systemInstall() const;

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();
    Q_INVOKABLE void connectApps();
    Q_INVOKABLE void checkAgain();
    Q_INVOKABLE void openApp(const QString& id);
    Q_INVOKABLE void runUpdate();

signals:
    void updateCountChanged();
    void changed();
    void updateProgress(double fraction);
    void updateFinished(bool ok);

private:
    void finishCheck(const std::optional<TaviUpdate>& update);

    TaviProfile m_details;
    bool m_loaded = false;
    bool m_open = false;
    bool m_connecting = false;
    bool m_checking = false;
    /// Each opening is a new page: answers to checks of an earlier one are dropped.
    int m_session = 0;
    std::optional<TaviUpdate> m_update;
    AppContext& m_context;
};

} // namespace numerology
