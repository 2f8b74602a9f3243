#include "app_setup.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace numerology {

void setupApplication(QGuiApplication& app)
{
    app.setOrganizationName(QStringLiteral("TAVI"));
    app.setApplicationName(QStringLiteral("numerology"));
    app.setApplicationDisplayName(QStringLiteral("Numerology"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Texts of the toolkit itself (picker, dialog buttons) stay in US English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(14);
    app.setFont(font);
}

QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Numerology/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
}

} // namespace numerology
