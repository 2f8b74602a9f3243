#pragma once

#include <QFont>
#include <QString>

class QGuiApplication;
class QIcon;
class QQmlApplicationEngine;
class QQuickWindow;

namespace numerology {

class AppContext;

/// The app's icon at every size it is drawn in.
QIcon appIcon();

/// Names, desktop entry, icon, style, fonts and locale of the app; call right after creating the
/// application object.
void setupApplication(QGuiApplication& app);

/// The type every text of the window starts from: the Latin face, then the face the system gives
/// the script of `sample` (the interface language's name, in its own script), then the faces
/// that must win over the system's choice for their script (Odia).
QFont appFont(const QString& sample = {});

/// Sets a new engine up for the app's documents, before anything is loaded into it or initial
/// properties are given to it.
void prepareEngine(QQmlApplicationEngine& engine);

/// Loads the main window into the engine; nullptr when it could not be created.
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine);

/// The start-up of a built context, in the order it happens: the context handed to the engine,
/// the window, the store and the shared profile once the event loop runs, the family services
/// after the first frame. nullptr when there is no window.
QQuickWindow* launchApp(AppContext& context, QQmlApplicationEngine& engine);

/// The whole run of the app: toolkit, one copy per user, the context, launchApp and the event
/// loop; the process's exit code.
int runApp(QGuiApplication& app);

} // namespace numerology
