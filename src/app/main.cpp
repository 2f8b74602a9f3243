#include "app_context.h"
#include "app_setup.h"
#include "num_store.h"
#include "tavi_apps.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    numerology::setupApplication(app);

    // The catalog and the saved language are settled before anything is drawn.
    numerology::AppContext context;
    QQmlApplicationEngine engine;
    context.attach(engine);
    QQuickWindow* window = numerology::loadMainWindow(engine);
    if (!window)
        return 1;
    // For the start-up benchmark: say when the loaded Reading tab is first on screen, then end.
    if (qEnvironmentVariableIsSet("NUMEROLOGY_REPORT_FIRST_FRAME")) {
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [window] {
            const QVariant shell = window->property("shell");
            if (!shell.value<QObject*>())
                return;
            std::printf("first-frame\n");
            std::fflush(stdout);
            QTimer::singleShot(200, qApp, &QCoreApplication::quit);
        });
    }
    // The family registry and the content refresh start once the window is on screen.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &context,
        [&context] { context.registry().ensureTaviRegistry(); }, Qt::SingleShotConnection);
    QTimer::singleShot(0, &context, &numerology::AppContext::start);
    return app.exec();
}
