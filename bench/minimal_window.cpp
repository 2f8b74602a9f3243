// The floor of the stack: a Qt Quick Controls Material window with one label.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Controls\nApplicationWindow { width: 1280; "
                    "height: 800; visible: true; Label { text: \"Numerology\" } }");
    // If the QML fails to load, the list of roots is empty, value(0) gives null and the program
    // exits with 1.
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    // The start-up benchmark waits for this text on a pipe, so it must be flushed at once. The 200
    // ms before quitting leave it time to read the peak memory while the process is alive.
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [] {
        std::printf("first-frame\n");
        std::fflush(stdout);
        QTimer::singleShot(200, qApp, &QCoreApplication::quit);
    });
    return app.exec();
}
