#include "app_context.h"
#include "app_setup.h"
#include "single_instance.h"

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

    // A second start brings the running window forward instead of opening the store again.
    numerology::SingleInstance instance(QCoreApplication::applicationName());
    if (instance.claim() == numerology::SingleInstance::Role::HandedOver)
        return 0;

    numerology::AppContext context;
    QQmlApplicationEngine engine;
    QQuickWindow* window = numerology::launchApp(context, engine);
    if (!window)
        return 1;
    QObject::connect(&instance, &numerology::SingleInstance::activationRequested, window, [window] {
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
    });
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
    return app.exec();
}
