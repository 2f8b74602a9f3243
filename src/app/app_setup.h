#pragma once

#include <QString>

class QGuiApplication;
class QQmlApplicationEngine;
class QQuickWindow;

namespace numerology {

/// Names, style and fonts of the app; call right after creating the application object.
void setupApplication(QGuiApplication& app);

/// Loads the main window into the engine; nullptr when it could not be created.
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine);

} // namespace numerology
