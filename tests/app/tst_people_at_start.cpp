// A start with many saved people draws its window before reading them, then fills the list the
// pickers show; what else the first frame leaves for later is there as soon as it is asked for.

#include "app/app_context.h"
#include "app/first_screen_fonts.h"
#include "app/startup.h"
#include "store/num_store.h"
#include "store/preferences.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

using namespace numerology;

// The app started on a store of `count` saved people, its services pointed at a local port
// where nothing answers.
struct StartedApp
{
    explicit StartedApp(int count)
    {
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        writeStore(path, count);
        context = std::make_unique<AppContext>(path, nullptr, QStringLiteral("http://127.0.0.1:9"));
        prepareEngine(engine);
        window = launchApp(*context, engine);
    }

    static void writeStore(const QString& path, int count)
    {
        QByteArray list;
        for (int i = 0; i < count; ++i) {
            list += (i ? ",{" : "{") + QByteArray("\"name\":\"Client ") + QByteArray::number(i) +
                    "\",\"dob\":\"1990-08-15T00:00:00.000\",\"ids\":{},"
                    "\"saved_at\":\"2026-12-01T10:00:00.000\"}";
        }
        Preferences prefs(path);
        prefs.setTextUtf8(QLatin1String(NumStore::stateKey),
                          "{\"name\":\"Asha\",\"dob\":\"1987-09-05\",\"people\":[" + list + "]}");
        QVERIFY(prefs.sync());
    }

    QTemporaryDir dir;
    std::unique_ptr<AppContext> context;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

class TestPeopleAtStart : public QObject
{
    Q_OBJECT

private slots:
    void savedPeopleArriveAfterTheFirstFrame()
    {
        // GIVEN a store of 200 saved people, WHEN the app starts
        StartedApp app(200);
        QVERIFY(app.window);
        QQuickWindow* window = app.window;
        AppContext& context = *app.context;
        bool drawn = false;
        int rowsWhenDrawn = -1;
        connect(window, &QQuickWindow::frameSwapped, this, [&] {
            if (drawn || !context.store().loaded())
                return;
            drawn = true;
            rowsWhenDrawn = context.store().peopleModel()->rowCount();
        });
        // THEN the first frame of the loaded window knows how many there are but has not read
        // them, and the list has them all soon after
        QTRY_VERIFY_WITH_TIMEOUT(drawn, 20000);
        QCOMPARE(rowsWhenDrawn, 0);
        QCOMPARE(context.store().peopleCount(), 200);
        QTRY_COMPARE(context.store().peopleModel()->rowCount(), 200);
        QCOMPARE(context.store().people().at(199).name, QStringLiteral("Client 199"));
    }

    // The fonts of the first screen are noted once it is drawn, beside the store the app was
    // given, for the next start to make while its types load.
    void theFirstScreensFontsAreNotedForTheNextStart()
    {
        StartedApp app(200);
        QVERIFY(app.window);
        const QString path = app.context->firstScreenFontsPath();
        QVERIFY(path.startsWith(app.dir.path()));
        QVERIFY(path.endsWith(QStringLiteral("first-screen-fonts-en.txt")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path), 20000);
        const FirstScreenFonts noted = FirstScreenFonts::load(path);
        QVERIFY(noted.samples().size() > 5);
    }

    // The icon's sizes are decoded once the window is drawn, and the window then carries them.
    void theWindowTakesItsIconAfterTheFirstFrame()
    {
        StartedApp app(0);
        QVERIFY(app.window);
        QTRY_VERIFY_WITH_TIMEOUT(app.window->icon().availableSizes().contains(QSize(256, 256)),
                                 20000);
    }

    // The other tabs' types are compiled in the background once the window is on screen; a tab
    // opened while that is under way is made at once all the same.
    void everyTabOpensAtOnceWhileTheTypesAreStillCompiling()
    {
        StartedApp app(0);
        QVERIFY(app.window);
        QQuickWindow* window = app.window;
        const QStringList screens{
            QStringLiteral("readingScreen"),  QStringLiteral("loshuScreen"),
            QStringLiteral("numbersScreen"),  QStringLiteral("compatibilityScreen"),
            QStringLiteral("forecastScreen"), QStringLiteral("remediesScreen"),
            QStringLiteral("learnScreen"),    QStringLiteral("toolsScreen")};
        QStringList made;
        bool done = false;
        connect(window, &QQuickWindow::frameSwapped, this, [&] {
            QObject* shell = window->property("shell").value<QObject*>();
            if (done || !shell)
                return;
            done = true;
            for (int i = 1; i <= screens.size(); ++i) {
                shell->setProperty("currentIndex", i % screens.size());
                auto* body = shell->property("bodyItem").value<QObject*>();
                made.append(body ? body->objectName() : QStringLiteral("nothing"));
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QCOMPARE(made, screens.mid(1) + screens.mid(0, 1));
    }

    void aListOpenedBeforeTheReadShowsThemAll()
    {
        StartedApp app(200);
        QVERIFY(app.window);
        QQuickWindow* window = app.window;
        AppContext& context = *app.context;
        // The saved-people list opened on the first frame, before the read that follows it.
        int rowsWhenOpened = -1;
        connect(window, &QQuickWindow::frameSwapped, this, [&] {
            if (rowsWhenOpened >= 0 || !context.store().loaded())
                return;
            QObject* button = window->findChild<QObject*>(QStringLiteral("savedPeopleButton"));
            if (!button)
                return;
            // The list is made by the click that opens it.
            QVERIFY(!window->findChild<QObject*>(QStringLiteral("savedPeopleMenu")));
            QMetaObject::invokeMethod(button, "clicked");
            auto* list = window->findChild<QObject*>(QStringLiteral("savedPeopleMenu"));
            QVERIFY(list && list->property("visible").toBool());
            rowsWhenOpened = context.store().peopleModel()->rowCount();
        });
        QTRY_VERIFY_WITH_TIMEOUT(rowsWhenOpened >= 0, 20000);
        QCOMPARE(rowsWhenOpened, 200);
    }
};

int main(int argc, char** argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    setupApplication(app);
    TestPeopleAtStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_people_at_start.moc"
