#pragma once

#include <QString>

class QGuiApplication;
class QQmlApplicationEngine;
class QQuickWindow;

namespace numerology {

class AppContext;

/// Names, style and fonts of the app; call right after creating the application object.
void setupApplication(QGuiApplication& app);

/// Loads the main window into the engine; nullptr when it could not be created.
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine);

/// Everything a start of the app does after the application object exists: the window, then
/// the store and the family services once the event loop runs. nullptr when no window.
QQuickWindow* launchApp(AppContext& context, QQmlApplicationEngine& engine);

} // namespace numerology
