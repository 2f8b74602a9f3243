#pragma once

#include "app/notifier.h"
#include "app/tavi_jump.h"
#include "store/num_store.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace numerology {

class AppContext;

struct NumStoreForeign
{
    Q_GADGET
    QML_FOREIGN(numerology::NumStore)
    QML_NAMED_ELEMENT(NumStore)
    QML_UNCREATABLE("The store belongs to the app")
};

struct NumPeopleModelForeign
{
    Q_GADGET
    QML_FOREIGN(numerology::NumPeopleModel)
    QML_NAMED_ELEMENT(NumPeopleModel)
    QML_UNCREATABLE("The saved people belong to the store")
};

struct TaviJumpForeign
{
    Q_GADGET
    QML_FOREIGN(numerology::TaviJump)
    QML_NAMED_ELEMENT(TaviJump)
    QML_UNCREATABLE("There is one jump holder")
};

struct NotifierForeign
{
    Q_GADGET
    QML_FOREIGN(numerology::Notifier)
    QML_NAMED_ELEMENT(Notifier)
    QML_UNCREATABLE("There is one message feed")
};

/// The app as QML sees it: the store, the theme mode, the language, the jump holder and the
/// message strip feed.
class AppBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
    Q_PROPERTY(numerology::NumStore* store READ store CONSTANT)
    Q_PROPERTY(numerology::TaviJump* jump READ jump CONSTANT)
    Q_PROPERTY(numerology::Notifier* messages READ messages CONSTANT)
    /// Every start is dark; the toggle changes it for this run only.
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged)
    Q_PROPERTY(QString langShort READ langShort NOTIFY langChanged)
    /// The 17 languages: maps with "code", "name" and "short".
    Q_PROPERTY(QVariantList languages READ languages CONSTANT)
    /// The course page that the Learn tab's "See courses" opens.
    Q_PROPERTY(QString courseUrl READ courseUrl CONSTANT)
    /// Where the file dialogs of Export and Import people open.
    Q_PROPERTY(QUrl peopleFolder READ peopleFolder CONSTANT)

public:
    explicit AppBridge(AppContext& context, QObject* parent = nullptr);
    static AppBridge* create(QQmlEngine* engine, QJSEngine* js);

    NumStore* store() const;
    TaviJump* jump() const;
    Notifier* messages() const;
    bool dark() const;
    void setDark(bool dark);
    QString lang() const;
    QString langShort() const;
    QVariantList languages() const;
    QString courseUrl() const;
    QUrl peopleFolder() const;

    Q_INVOKABLE void setLang(const QString& code);
    Q_INVOKABLE void toggleTheme() { setDark(!dark()); }
    /// The catalog lookup, for texts assembled in script.
    Q_INVOKABLE QString t(const QString& text) const;
    /// Empties the store at once, keeping a backup that "Undo" on the message strip restores.
    Q_INVOKABLE void resetAll();
    /// Writes the saved people into the folder under a dated name.
    Q_INVOKABLE void exportPeople(const QUrl& folder);
    Q_INVOKABLE void importPeople(const QUrl& file);
    /// Asks the window to open the person editor.
    Q_INVOKABLE void editPerson() { emit editPersonRequested(); }
    /// Saves the current person with their numbers, clears for the next one, says so and opens
    /// the editor; false, and nothing said, when there is nobody to save.
    Q_INVOKABLE bool saveAndNext();
    /// Hands lines to the Check tools tab, to check against a person, and shows that tab.
    Q_INVOKABLE void checkInTools(const QString& name, const QString& dobIso,
                                  const QStringList& items);
    /// Takes the waiting hand-over for the Check tools tab: a map with "name", "dobIso" and
    /// "items", or null when there is none.
    Q_INVOKABLE QVariant takeToolsCheck();

signals:
    void editPersonRequested();
    /// A hand-over for the Check tools tab is waiting.
    void toolsCheckPosted();
    void darkChanged();
    void langChanged();

private:
    AppContext& m_context;
    QVariantMap m_toolsCheck;
};

} // namespace numerology
