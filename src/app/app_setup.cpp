#include "app_setup.h"

#include "app_context.h"
#include "tavi_apps.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

namespace numerology {

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Qt reports each face it skips while looking for one that shapes an Indic script; the text
// still renders with the right face, so these notes are only noise.
void filterMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("OpenType support missing")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

} // namespace

void setupApplication(QGuiApplication& app)
{
    if (!g_previousHandler)
        g_previousHandler = qInstallMessageHandler(filterMessages);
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

QQuickWindow* launchApp(AppContext& context, QQmlApplicationEngine& engine)
{
    // The catalog and the saved language are settled before anything is drawn.
    context.attach(engine);
    QQuickWindow* window = loadMainWindow(engine);
    if (!window)
        return nullptr;
    // The family registry and the content refresh start once the window is on screen.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &context,
        [&context] { context.registry().ensureTaviRegistry(); }, Qt::SingleShotConnection);
    QTimer::singleShot(0, &context, &AppContext::start);
    return window;
}

} // namespace numerology
