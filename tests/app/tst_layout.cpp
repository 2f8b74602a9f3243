// Every tab and page of the real app, in every language at a phone's and a desktop's width, with
// a person whose texts are long: no text may be cut unless it is marked as allowed to be, nothing
// may stand out of its card or the window, no English may be left in a translated language, and
// every control the keyboard reaches has a spoken name and role.

#include "app/app_context.h"
#include "app/startup.h"
#include "app/tavi_jump.h"
#include "fake_family_service.h"
#include "i18n/i18n.h"
#include "services/tavi_registry.h"
#include "store/num_store.h"
#include "store/preferences.h"
#include "wait_for.h"

#include <QAccessible>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

#include <algorithm>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

using namespace numerology;
using namespace Qt::StringLiterals;
using numerology::testing::FakeFamilyService;
using numerology::testing::FakeRoute;

namespace {

const int windowHeight = 800;
const QList<int> widths{360, 1280};
const QStringList tabs{u"reading"_s,  u"loshu"_s,    u"numbers"_s, u"compatibility"_s,
                       u"forecast"_s, u"remedies"_s, u"learn"_s,   u"tools"_s};
// Pages and panels, each opened over the tab it belongs to.
const QList<std::pair<QString, QString>> pages{
    {u"editor"_s, u"reading"_s},    {u"picker"_s, u"reading"_s},    {u"about"_s, u"reading"_s},
    {u"share"_s, u"reading"_s},     {u"apps"_s, u"reading"_s},      {u"help"_s, u"reading"_s},
    {u"spelling"_s, u"remedies"_s}, {u"languages"_s, u"reading"_s}, {u"menu"_s, u"reading"_s},
    {u"shortcuts"_s, u"reading"_s}};

// The lines handed to Check tools: one of each kind it checks.
const QStringList toolsLines{u"Chakravarthy Precision Engineering Works"_s,
                             u"9876543210"_s,
                             u"HR26 AB 1234"_s,
                             u"0012 3456 7890 1234"_s,
                             u"venkata.chakravarthy1979"_s,
                             u"B-1207"_s};

// Words that stay as they are in every language; English is that language's own name in the menu.
const QStringList keptWords{u"English"_s, u"PDF"_s, u"TAVI"_s, u"EN"_s,
                            u"OK"_s,      u"DD"_s,  u"MM"_s,   u"YYYY"_s};

const QString registry = uR"({"apps": [
    {"id": "numerology", "name": "Numerology", "scheme": "tavinumerology",
     "package": "in.tavi.numerology"},
    {"id": "vastu", "name": "Vastu Shastra Home and Plot Planner", "scheme": "tavivastu",
     "package": "in.tavi.vastu", "about": "Homes and plots"},
    {"id": "jyotish", "name": "Jyotish", "scheme": "tavijyotish", "package": "in.tavi.jyotish"}
]})"_s;

QRectF box(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool isA(const QObject* object, const char* typeName)
{
    const QByteArray prefix = QByteArray(typeName) + "_QMLTYPE";
    for (const QMetaObject* m = object->metaObject(); m; m = m->superClass()) {
        const QByteArray name(m->className());
        if (name == typeName || name.startsWith(prefix))
            return true;
    }
    return false;
}

QString shortType(const QObject* object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    return name.left(name.indexOf(u"_QML"_s));
}

// Where an item may draw: a card, a popup or the window, and whether each direction scrolls.
struct Bounds
{
    QRectF rect;
    QString owner;
    bool vertical = true;
};

class Walker
{
public:
    Walker(QQuickWindow* window, const QSet<QString>& keptWords, const QStringList& dataTexts,
           bool translated)
        : m_window(window), m_kept(keptWords), m_dataTexts(dataTexts), m_translated(translated)
    {}

    /// Walks the whole window, or only the popups over it when a page is open.
    QStringList run(bool popupsOnly)
    {
        QQuickItem* root = m_window->contentItem();
        if (popupsOnly) {
            for (QQuickItem* child : root->childItems()) {
                if (child->inherits("QQuickOverlay"))
                    root = child;
            }
        }
        const QRectF all(0, 0, m_window->width(), m_window->height());
        walk(root, Bounds{all, u"window"_s, false});
        return m_problems;
    }

private:
    static QString quoted(const QQuickItem* item)
    {
        const QString text = item->property("text").toString().simplified();
        return u"\""_s + (text.size() > 60 ? text.left(57) + u"..."_s : text) + u"\""_s;
    }

    static QString size(const QRectF& r)
    {
        return u"%1x%2 at %3,%4"_s.arg(qRound(r.width()))
            .arg(qRound(r.height()))
            .arg(qRound(r.x()))
            .arg(qRound(r.y()));
    }

    // The part of a text item its characters cover, in its own coordinates.
    static QRectF inked(const QQuickItem* text)
    {
        const qreal w = text->width();
        const qreal h = text->height();
        const qreal cw = text->property("contentWidth").toReal();
        const qreal ch = text->property("contentHeight").toReal();
        const int hAlign = text->property("effectiveHorizontalAlignment").isValid()
                               ? text->property("effectiveHorizontalAlignment").toInt()
                               : text->property("horizontalAlignment").toInt();
        const int vAlign = text->property("verticalAlignment").toInt();
        qreal x = 0;
        if (hAlign & Qt::AlignRight)
            x = w - cw;
        else if (hAlign & Qt::AlignHCenter)
            x = (w - cw) / 2;
        qreal y = 0;
        if (vAlign & Qt::AlignBottom)
            y = h - ch;
        else if (vAlign & Qt::AlignVCenter)
            y = (h - ch) / 2;
        return QRectF(x, y, cw, ch);
    }

    void checkInside(const QQuickItem* item, const QRectF& local, const Bounds& bounds,
                     const QString& what)
    {
        const QRectF r = item->mapRectToScene(local);
        const QRectF& b = bounds.rect;
        const qreal slack = 1.0;
        const bool outH = r.left() < b.left() - slack || r.right() > b.right() + slack;
        const bool outV =
            bounds.vertical && (r.top() < b.top() - slack || r.bottom() > b.bottom() + slack);
        if (outH || outV)
            m_problems << u"%1 %2 stands out of its %3: %4, the %3 %5"_s.arg(
                what, quoted(item), bounds.owner, size(r), size(b));
    }

    void checkText(QQuickItem* item, const Bounds& bounds)
    {
        const QString text = item->property("text").toString();
        if (text.trimmed().isEmpty())
            return;
        const QString type = shortType(item);
        const bool truncated = item->property("truncated").toBool();
        const bool clipped =
            item->clip() && (item->property("contentWidth").toReal() > item->width() + 0.5 ||
                             item->property("contentHeight").toReal() > item->height() + 0.5);
        if ((truncated || clipped) && !item->property("elideAllowed").toBool())
            m_problems << u"%1 %2 is cut: %3, its text needs %4x%5"_s
                              .arg(type, quoted(item), size(box(item)))
                              .arg(qRound(item->implicitWidth()))
                              .arg(qRound(item->implicitHeight()));
        checkInside(item, inked(item), bounds, type);
        if (m_translated)
            checkLanguage(item, text);
    }

    // A word of the person's own texts, whole or in part (spelling tweaks show pieces of it).
    bool kept(const QString& word) const
    {
        const QString lower = word.toLower();
        if (m_kept.contains(lower))
            return true;
        for (const QString& keptWord : m_kept) {
            if (keptWord.size() > 3 && keptWord.contains(lower))
                return true;
        }
        return false;
    }

    void checkLanguage(QQuickItem* item, const QString& text)
    {
        checkLanguageOf(shortType(item) + u" "_s + quoted(item), text);
    }

    void checkLanguageOf(const QString& what, const QString& text)
    {
        static const QRegularExpression address(u"\\b\\w+://\\S+"_s);
        static const QRegularExpression latinWord(u"[A-Za-z]{2,}"_s);
        // Keys are named as they are printed on the keyboard, in every language.
        static const QRegularExpression keys(u"\\b(?:(?:Ctrl|Shift|Alt)\\+)+\\S+|\\bEsc\\b"_s);
        QString own = QString(text).remove(address).remove(keys);
        if (!own.contains(latinWord))
            return;
        // A text cut with an ellipsis is matched by what is left of it.
        const QString shown = own.endsWith(QChar(0x2026)) ? own.chopped(1) : own;
        for (const QString& data : m_dataTexts) {
            if (shown.size() > 3 && data.startsWith(shown))
                return;
            own.remove(data);
        }
        QStringList english;
        for (auto it = latinWord.globalMatch(own); it.hasNext();) {
            const QString word = it.next().captured();
            if (!kept(word))
                english << word;
        }
        if (!english.isEmpty())
            m_problems << u"%1 is English (%2)"_s.arg(what, english.join(u' '));
    }

    // What a screen reader says for a control the keyboard reaches: a name in the language
    // shown, and what kind of control it is.
    void checkSpoken(QQuickItem* item)
    {
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(item);
        QString name = spoken ? spoken->text(QAccessible::Name).simplified() : QString();
        QAccessible::Role role = spoken ? spoken->role() : QAccessible::NoRole;
        // Once a screen reader listens, a button or menu entry names itself with its text and
        // gives its own role (offscreen there is no reader to switch that on).
        if (item->inherits("QQuickAbstractButton")) {
            if (name.isEmpty())
                name = item->property("text").toString().simplified();
            if (role == QAccessible::NoRole)
                role = QAccessible::Button;
        }
        const QString what = u"%1 %2"_s.arg(shortType(item), item->objectName());
        if (name.isEmpty())
            m_problems << what + u" is reached with Tab but has no spoken name"_s;
        // A name that is the control's own text is checked where that text is shown.
        else if (m_translated && name != item->property("text").toString().simplified())
            checkLanguageOf(what + u" spoken as"_s, name);
        if (role == QAccessible::NoRole || role == QAccessible::Client)
            m_problems << what + u" is reached with Tab but has no role"_s;
    }

    void walk(QQuickItem* item, Bounds bounds)
    {
        if (!item->isVisible() || item->opacity() <= 0.01)
            return;
        if (isA(item, "Icon") || isA(item, "CursorDelegate"))
            return;
        if (item->activeFocusOnTab() && item->isEnabled())
            checkSpoken(item);
        const bool text = item->inherits("QQuickText");
        if (text)
            checkText(item, bounds);
        else if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit") ||
                 item->inherits("QQuickControl"))
            checkInside(item, QRectF(0, 0, item->width(), item->height()), bounds, shortType(item));

        // What lies inside a card, a popup or a scrolling area answers to it from here on.
        if (isA(item, "HudPanel") || item->inherits("QQuickPopupItem")) {
            bounds =
                Bounds{box(item), item->inherits("QQuickPopupItem") ? u"popup"_s : u"card"_s, true};
        } else if (item->inherits("QQuickFlickable")) {
            const QRectF view = box(item);
            const bool scrollsAcross = item->property("contentWidth").toReal() > item->width() + 1;
            const bool scrollsDown = item->property("contentHeight").toReal() > item->height() + 1;
            if (!scrollsAcross) {
                bounds.rect.setLeft(std::max(bounds.rect.left(), view.left()));
                bounds.rect.setRight(std::min(bounds.rect.right(), view.right()));
            } else {
                bounds.rect.setLeft(-1e9);
                bounds.rect.setRight(1e9);
            }
            if (scrollsDown)
                bounds.vertical = false;
        }
        for (QQuickItem* child : item->childItems())
            walk(child, bounds);
    }

    QQuickWindow* m_window;
    const QSet<QString>& m_kept;
    const QStringList& m_dataTexts;
    bool m_translated;
    QStringList m_problems;
};

} // namespace

class LayoutCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyScreen_data();
    void everyScreen();

private:
    QVariant evaluate(const QString& script);
    bool settle();
    void closePopups();
    bool show(const QString& lang, int width, const QString& tab, const QString& page);

    QTemporaryDir m_home;
    std::unique_ptr<FakeFamilyService> m_service;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;
    QSet<QString> m_kept;
    QStringList m_dataTexts;
    QSet<QString> m_knownFaults;
    QString m_lang;
};

void LayoutCheck::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_DATA_HOME", m_home.filePath(u"data"_s).toUtf8());
    qputenv("XDG_CONFIG_HOME", m_home.filePath(u"config"_s).toUtf8());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    setupApplication(*qGuiApp);

    QFile known(QStringLiteral(KNOWN_FAULTS));
    QVERIFY(known.open(QIODevice::ReadOnly));
    for (const QByteArray& line : known.readAll().split('\n')) {
        const QString entry = QString::fromUtf8(line).trimmed();
        if (!entry.isEmpty() && !entry.startsWith(u'#'))
            m_knownFaults.insert(entry);
    }

    QFile state(QStringLiteral(LAYOUT_STATE));
    QVERIFY(state.open(QIODevice::ReadOnly));
    const QByteArray document = state.readAll();
    // The person's own words (names, identifiers) and the family's app names stay as typed.
    static const QRegularExpression latinWord(u"[A-Za-z]{2,}"_s);
    for (const QString& source :
         {QString::fromUtf8(document), toolsLines.join(u' '), registry, keptWords.join(u' ')}) {
        for (auto it = latinWord.globalMatch(source); it.hasNext();)
            m_kept.insert(it.next().captured().toLower());
    }
    // The help topics are data, shown as the service gives them: their texts are kept whole.
    QFile topics(u":/assets/help_topics.json"_s);
    QVERIFY(topics.open(QIODevice::ReadOnly));
    std::function<void(const QJsonValue&)> collect = [&](const QJsonValue& value) {
        if (value.isString() && value.toString().size() > 3)
            m_dataTexts << value.toString();
        for (const QJsonValue& child : value.isArray() ? value.toArray() : QJsonArray())
            collect(child);
        if (value.isObject()) {
            for (const QJsonValue& child : value.toObject())
                collect(child);
        }
    };
    collect(QJsonDocument::fromJson(topics.readAll()).object());
    // The longest first, so a text is taken out whole before any part of it.
    std::sort(m_dataTexts.begin(), m_dataTexts.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });

    const QString prefsPath = m_home.filePath(u"prefs.json"_s);
    {
        Preferences prefs(prefsPath);
        prefs.setText(QLatin1String(NumStore::stateKey), QString::fromUtf8(document));
        prefs.sync();
    }
    m_service = std::make_unique<FakeFamilyService>();
    FakeRoute apps;
    apps.body = registry.toUtf8();
    apps.headers.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    m_service->setRoute("GET", "/static/tavi-apps.json", apps);

    m_context = std::make_unique<AppContext>(prefsPath, nullptr, m_service->base());
    m_engine = std::make_unique<QQmlApplicationEngine>();
    prepareEngine(*m_engine);
    m_context->attach(*m_engine);
    m_window = loadMainWindow(*m_engine);
    QVERIFY(m_window);
    m_window->resize(1280, windowHeight);
    m_context->start();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    WAIT_FOR(m_context->store().loaded(), "the stored people");
    m_context->registry().ensureTaviRegistry();
    m_lang = u"en"_s;
}

void LayoutCheck::cleanupTestCase()
{
    m_engine.reset();
    m_context.reset();
    m_service.reset();
}

QVariant LayoutCheck::evaluate(const QString& script)
{
    QQmlExpression expression(qmlContext(m_window), m_window, script);
    const QVariant result = expression.evaluate();
    if (expression.hasError())
        qWarning() << expression.error().toString();
    return result;
}

// Waits until nothing is left to lay out and the items stand still.
bool LayoutCheck::settle()
{
    auto signature = [this] {
        double sum = 0;
        int count = 0;
        std::function<void(QQuickItem*)> add = [&](QQuickItem* item) {
            if (!item->isVisible() || isA(item, "CursorDelegate"))
                return;
            ++count;
            const QRectF r = box(item);
            sum += r.x() * 3 + r.y() * 5 + r.width() * 7 + r.height() * 11;
            for (QQuickItem* child : item->childItems())
                add(child);
        };
        add(m_window->contentItem());
        return std::pair<int, double>(count, sum);
    };
    auto last = signature();
    for (int round = 0; round < 40; ++round) {
        if (!QQuickTest::qWaitForPolish(m_window, 5000))
            return false;
        QTest::qWait(round == 0 ? 20 : 40);
        const auto now = signature();
        if (now == last && !QQuickTest::qIsPolishScheduled(m_window))
            return true;
        last = now;
    }
    return false;
}

void LayoutCheck::closePopups()
{
    const QList<QObject*> popups = m_window->findChildren<QObject*>();
    for (QObject* object : popups) {
        if (object->inherits("QQuickPopup") && object->property("visible").toBool())
            QMetaObject::invokeMethod(object, "close");
    }
    const bool closed = QTest::qWaitFor(
        [&] {
            for (QObject* object : m_window->findChildren<QObject*>()) {
                if (object->inherits("QQuickPopup") && object->property("visible").toBool())
                    return false;
            }
            return true;
        },
        3000);
    if (!closed)
        qWarning("a popup did not close");
}

bool LayoutCheck::show(const QString& lang, int width, const QString& tab, const QString& page)
{
    closePopups();
    if (lang != m_lang) {
        m_context->i18n().setLang(lang);
        m_lang = lang;
    }
    if (m_window->width() != width)
        m_window->resize(width, windowHeight);
    if (tab == u"tools"_s) {
        // The Check tools tab takes its list when it is made, so it is handed over each time.
        const QString lines = u"[\"%1\"]"_s.arg(toolsLines.join(u"\", \""_s));
        evaluate(u"App.checkInTools(App.store.name, App.store.dobIso, %1)"_s.arg(lines));
    } else {
        m_context->jump().post(tab);
    }
    if (!settle())
        return false;
    if (page.isEmpty())
        return true;
    // Panels opened by their button: the saved people, the language menu, the overflow menu.
    static const QHash<QString, QString> buttons{{u"picker"_s, u"savedPeopleButton"_s},
                                                 {u"languages"_s, u"languageButton"_s},
                                                 {u"menu"_s, u"overflowButton"_s}};
    if (page == u"about"_s)
        evaluate(u"window.shell.showAbout()"_s);
    else if (!buttons.contains(page))
        QMetaObject::invokeMethod(m_window, "openPage", Q_ARG(QVariant, page));
    if (buttons.contains(page)) {
        auto* button = m_window->findChild<QQuickItem*>(buttons.value(page));
        if (!button)
            return false;
        QMetaObject::invokeMethod(button, "clicked");
    }
    // Popups open with a short transition; the check looks at them once they are open.
    const bool opened = QTest::qWaitFor(
        [&] {
            for (QObject* object : m_window->findChildren<QObject*>()) {
                if (object->inherits("QQuickPopup") && object->property("visible").toBool() &&
                    !object->property("opened").toBool())
                    return false;
            }
            return true;
        },
        3000);
    return opened && settle();
}

void LayoutCheck::everyScreen_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("page");
    for (const Language& language : languages()) {
        for (int width : widths) {
            for (const QString& tab : tabs)
                QTest::addRow("%s/%d/%s", qPrintable(language.code), width, qPrintable(tab))
                    << language.code << width << tab << QString();
            for (const auto& [page, tab] : pages)
                QTest::addRow("%s/%d/%s", qPrintable(language.code), width, qPrintable(page))
                    << language.code << width << tab << page;
        }
    }
}

void LayoutCheck::everyScreen()
{
    QFETCH(QString, lang);
    QFETCH(int, width);
    QFETCH(QString, tab);
    QFETCH(QString, page);
    QVERIFY2(show(lang, width, tab, page), "the window did not settle");
    const QStringList problems =
        Walker(m_window, m_kept, m_dataTexts, lang != u"en"_s).run(!page.isEmpty());
    const QString report =
        u"%1 at %2 px, %3:\n  "_s.arg(lang).arg(width).arg(page.isEmpty() ? tab : page) +
        problems.join(u"\n  "_s);
    if (m_knownFaults.contains(QString::fromLatin1(QTest::currentDataTag()))) {
        // Shown, so whoever fixes a listed fault sees what is still wrong.
        if (!problems.isEmpty())
            qInfo().noquote() << report;
        QEXPECT_FAIL("", "a known layout fault, listed in layout_known_faults.txt", Abort);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(report));
}

QTEST_MAIN(LayoutCheck)
#include "tst_layout.moc"
