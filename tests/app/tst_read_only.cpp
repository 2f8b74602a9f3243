// A copy of the app started while another holds the stored data says so in its window and
// writes nothing; the copy holding it shows no such notice.

#include "app/app_context.h"
#include "app/startup.h"
#include "store/num_store.h"
#include "store/preferences.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Runs the real window over a preferences file in a temporary folder, once with a second
// Preferences object already open on that file and once without. Each run checks the store's
// read-only flag and the banner, then edits and saves a person, tears the app down and looks for
// that person's name in the file. The single flag otherCopyRuns is thus the expected value for the
// first two checks and its opposite for the last.
Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

using namespace numerology;

class TestReadOnly : public QObject
{
    Q_OBJECT

private slots:
    void windowSaysWhenItCannotSave_data()
    {
        QTest::addColumn<bool>("otherCopyRuns");
        QTest::newRow("another copy holds the data") << true;
        QTest::newRow("this copy holds the data") << false;
    }
    void windowSaysWhenItCannotSave()
    {
        QFETCH(bool, otherCopyRuns);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        std::unique_ptr<Preferences> other;
        // Opened before the AppContext and kept until the test function returns, so it is there
        // for the app's whole run.
        if (otherCopyRuns)
            other = std::make_unique<Preferences>(path);
        QByteArray before;
        {
            auto context = std::make_unique<AppContext>(path);
            auto engine = std::make_unique<QQmlApplicationEngine>();
            prepareEngine(*engine);
            QQuickWindow* window = launchApp(*context, *engine);
            QVERIFY(window);
            // Loading may finish after launchApp returns, so the flag and banner are read only
            // once it has.
            QTRY_VERIFY(context->store().loaded());
            QCOMPARE(context->store().readOnly(), otherCopyRuns);
            auto* banner = window->findChild<QQuickItem*>(QStringLiteral("readOnlyBanner"));
            QVERIFY(banner);
            QCOMPARE(banner->isVisible(), otherCopyRuns);
            if (otherCopyRuns) {
                auto* text = window->findChild<QQuickItem*>(QStringLiteral("readOnlyText"));
                QVERIFY(text);
                QCOMPARE(text->property("text").toString(),
                         QStringLiteral("Your data is open in another copy of this app, so nothing "
                                        "you change here is saved."));
                // the shell starts below the notice, not under it
                auto* shell = window->property("shell").value<QQuickItem*>();
                QTRY_VERIFY(shell);
                QVERIFY(shell->mapToScene(QPointF(0, 0)).y() >= banner->height());
            }
            context->store().setActive(QStringLiteral("Alpha One"), QDate(1980, 1, 1));
            context->store().savePerson();
            // The engine goes first because its QML objects may still use the context's services;
            // both are gone before the file is read.
            engine.reset();
            context.reset();
        }
        QFile file(path);
        // A file that was never created fails to open and counts as not written, which is what the
        // read-only row expects.
        const bool written = file.open(QIODevice::ReadOnly) && file.readAll().contains("Alpha One");
        QCOMPARE(written, !otherCopyRuns);
    }
};

int main(int argc, char** argv)
{
    // The graphics API has to be chosen before the first window is set up; software rendering
    // needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    setupApplication(app);
    TestReadOnly test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_read_only.moc"
