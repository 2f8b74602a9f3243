#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <nlohmann/json.hpp>

class QQmlEngine;
class QJSEngine;

namespace numerology {

class AppContext;

class TaviHelp;

/// The help page's state and actions: topics with search, questions and support tickets.
class HelpBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Help)
    QML_SINGLETON
    /// The topics as shown: filtered by the query, the opened one first.
    Q_PROPERTY(QVariantList topics READ topics NOTIFY topicsChanged)
    Q_PROPERTY(bool offline READ offline NOTIFY topicsChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY topicsChanged)
    Q_PROPERTY(QString openedId READ openedId NOTIFY topicsChanged)
    /// Newest first: maps with "question", "answer" (null while waiting) and "sources".
    Q_PROPERTY(QVariantList chats READ chats NOTIFY chatsChanged)
    Q_PROPERTY(bool asking READ asking NOTIFY chatsChanged)
    Q_PROPERTY(QString helpCenterUrl READ helpCenterUrl CONSTANT)

public:
    explicit HelpBridge(AppContext& context, QObject* parent = nullptr);
    static HelpBridge* create(QQmlEngine* engine, QJSEngine* js);

    QVariantList topics() const;
    bool offline() const { return m_offline; }
    QString query() const { return m_query; }
    void setQuery(const QString& query);
    QString openedId() const { return m_opened; }
    QVariantList chats() const { return m_chats; }
    bool asking() const { return m_asking; }
    QString helpCenterUrl() const;

    /// Resets the page, shows the saved topics at once and refreshes them from the service.
    Q_INVOKABLE void open();
    /// The page has closed: late answers are dropped.
    Q_INVOKABLE void close();
    /// Opens a topic cited by an answer: clears the search and puts it first.
    Q_INVOKABLE void openTopic(const QString& id);
    Q_INVOKABLE void ask(const QString& question);
    Q_INVOKABLE void contact(const QString& name, const QString& contact, const QString& message);

signals:
    void topicsChanged();
    void chatsChanged();

private:
    TaviHelp& help() const;

    nlohmann::ordered_json m_all = nlohmann::ordered_json::array();
    bool m_offline = false;
    QString m_query;
    QString m_opened;
    QVariantList m_chats;
    bool m_asking = false;
    /// Counts openings, so that answers for a closed page are recognised.
    int m_session = 0;
    bool m_isOpen = false;
    AppContext& m_context;
};

} // namespace numerology
