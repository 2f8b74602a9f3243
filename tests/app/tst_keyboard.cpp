// The real window driven from the keyboard alone: one client after another, as a practitioner
// types them while talking, with the keys reaching the window the way a user's do.

#include "app/app_context.h"
#include "app/startup.h"
#include "scratch_home.h"
#include "store/num_store.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

using namespace numerology;

namespace {

class KeyboardRound : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow* m_window = nullptr;

    QQuickItem* item(const char* objectName) const
    {
        return m_window->findChild<QQuickItem*>(QLatin1String(objectName));
    }
    QObject* popup(const char* objectName) const
    {
        return m_window->findChild<QObject*>(QLatin1String(objectName));
    }
    QString focused() const
    {
        QQuickItem* at = m_window->activeFocusItem();
        return at ? at->objectName() : QString();
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(m_window, k, mods);
    }
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(m_window, *c);
    }
    NumStore& store() { return m_context->store(); }

private slots:
    void initTestCase()
    {
        // No family service: the report is made on this computer, and nothing leaves it.
        m_context = std::make_unique<AppContext>(QString(), nullptr,
                                                 QStringLiteral("https://service.invalid"));
        m_engine = std::make_unique<QQmlApplicationEngine>();
        prepareEngine(*m_engine);
        m_window = launchApp(*m_context, *m_engine);
        QVERIFY(m_window);
        QVERIFY(testing::waitFor([&] { return m_window->property("shell").value<QObject*>(); },
                                 "the shell"));
        m_window->requestActivate();
    }

    void cleanupTestCase()
    {
        m_engine.reset();
        m_context.reset();
    }

    void wholeClientRound()
    {
        const QString workingDate = store().dobIso();
        QObject* editor = popup("personEditor");

        // Ctrl+N: the editor for a new person, the name empty and focused, the date kept.
        key(Qt::Key_N, Qt::ControlModifier);
        editor = popup("personEditor");
        QVERIFY(editor);
        QTRY_VERIFY(editor->property("opened").toBool());
        QTRY_COMPARE(focused(), QStringLiteral("personNameField"));
        QCOMPARE(item("personNameField")->property("text").toString(), QString());
        QCOMPARE(editor->property("workingIso").toString(), workingDate);

        // The name, Enter to the date, the date typed day first, Enter uses them.
        type("Asha Rani Menon");
        key(Qt::Key_Return);
        QCOMPARE(focused(), QStringLiteral("personDobField"));
        // Enter on a date half typed keeps the editor open and the date shown before unused.
        type("0307");
        key(Qt::Key_Return);
        QVERIFY(editor->property("opened").toBool());
        QVERIFY(item("personDobField")->property("unfinished").toBool());
        type("1985");
        key(Qt::Key_Return);
        QTRY_VERIFY(!editor->property("visible").toBool());
        QCOMPARE(store().name(), QStringLiteral("Asha Rani Menon"));
        QCOMPARE(store().dobIso(), QStringLiteral("1985-07-03"));
        // Nothing of the closed editor keeps the keys: Tab starts at the person bar.
        key(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("editPersonButton"));

        // Remedies, then Tab to the first identifier and type it.
        key(Qt::Key_6, Qt::ControlModifier);
        QCOMPARE(m_window->property("shell").value<QObject*>()->property("currentIndex").toInt(),
                 5);
        for (int n = 0; n < 20 && focused() != QLatin1String("input"); ++n)
            key(Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("input"));
        type("9876543210");
        QCOMPARE(store().idsMap().value(QStringLiteral("mobile")).toString(),
                 QStringLiteral("9876543210"));

        // Ctrl+P while the field has the keys: the report is made and saved.
        const QString report =
            QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) +
            QStringLiteral("/TAVI Numerology/numerology-Asha-Rani-Menon-1985-07-03.pdf");
        key(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(testing::waitFor([&] { return QFile::exists(report); }, "the PDF report"));
        QFile pdf(report);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));

        // Save and next: saved with the identifier, cleared, the editor ready for the next name.
        key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(store().peopleCount(), 1);
        QVERIFY(store().blank());
        QTRY_VERIFY(editor->property("opened").toBool());
        QTRY_COMPARE(focused(), QStringLiteral("personNameField"));

        // Escape leaves the next person blank; Ctrl+F finds the saved one, Enter picks her.
        key(Qt::Key_Escape);
        QTRY_VERIFY(!editor->property("visible").toBool());
        QVERIFY(store().blank());
        key(Qt::Key_F, Qt::ControlModifier);
        QObject* finder = popup("findPeoplePicker");
        QVERIFY(finder);
        QTRY_VERIFY(finder->property("opened").toBool());
        QCOMPARE(focused(), QStringLiteral("peopleFilter"));
        type("menon");
        key(Qt::Key_Return);
        QTRY_VERIFY(!finder->property("visible").toBool());
        QCOMPARE(store().name(), QStringLiteral("Asha Rani Menon"));
        QCOMPARE(store().idsMap().value(QStringLiteral("mobile")).toString(),
                 QStringLiteral("9876543210"));
        // Opened again, the list has its first row ready for Enter, with nothing typed.
        store().setActive(QString(), store().dob());
        key(Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(finder->property("opened").toBool());
        key(Qt::Key_Return);
        QTRY_VERIFY(!finder->property("visible").toBool());
        QCOMPARE(store().name(), QStringLiteral("Asha Rani Menon"));
    }

    // The keys of a focused text field stay the field's: select-all and copy act on its text.
    void fieldKeepsItsKeys()
    {
        key(Qt::Key_E, Qt::ControlModifier);
        QObject* editor = popup("personEditor");
        QTRY_VERIFY(editor->property("opened").toBool());
        QTRY_COMPARE(focused(), QStringLiteral("personNameField"));
        QQuickItem* name = item("personNameField");
        key(Qt::Key_End);
        key(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(name->property("selectedText").toString(), store().name());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!editor->property("visible").toBool());
        QCOMPARE(store().name(), QStringLiteral("Asha Rani Menon"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    numerology::testing::useScratchHome(home);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    setupApplication(app);
    KeyboardRound test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard.moc"
