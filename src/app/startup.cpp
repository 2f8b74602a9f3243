#include "app/startup.h"

#include "app/app_context.h"
#include "app/first_screen_fonts.h"
#include "app/single_instance.h"
#include "app/window_placement.h"
#include "config/build_config.h"
#include "services/tavi_registry.h"
#include "services/tavi_updater.h"
#include "store/num_store.h"

#include <QDirIterator>
#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QRawFont>
#include <QTextLayout>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <fontconfig/fontconfig.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

/// Builds the process's font list without the icon font's web-format copies. Its package
/// installs the same face as TrueType, WOFF and WOFF2; Qt keeps the one listed last, the WOFF2,
/// and unpacks it at every start (27 million instructions, a tenth of the first frame's text
/// work). Left as the system has it when no other copy of the face remains.
void leaveOutPackedIconFont()
{
    static const char rules[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <rejectfont>
      <glob>*/MaterialIcons-Regular.woff</glob>
      <glob>*/MaterialIcons-Regular.woff2</glob>
    </rejectfont>
  </selectfont>
</fontconfig>)";
    FcConfig* config = FcInitLoadConfig();
    if (!config)
        return;
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules), FcFalse) &&
        FcConfigBuildFonts(config)) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Material Icons"));
        FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
        FcFontSet* found = pattern && fields ? FcFontList(config, pattern, fields) : nullptr;
        if (found && found->nfont > 0)
            FcConfigSetCurrent(config);
        if (found)
            FcFontSetDestroy(found);
        if (fields)
            FcObjectSetDestroy(fields);
        if (pattern)
            FcPatternDestroy(pattern);
    }
    // Once set, the current configuration holds a reference of its own.
    FcConfigDestroy(config);
}

} // namespace

QIcon appIcon()
{
    QIcon icon;
    QDirIterator it(QStringLiteral(":/icons/hicolor"), {QStringLiteral("*.png")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        icon.addFile(it.next());
    return icon;
}

void setupApplication(QGuiApplication& app)
{
#ifdef __GLIBC__
    // Each write of a large practice's store builds buffers of megabytes. Taken from the
    // system and given back every time, each write paid for fresh pages again (four times the
    // write's own work with 10,000 saved people); kept in the heap, they are reused.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
    if (!g_previousHandler)
        g_previousHandler = qInstallMessageHandler(filterMessages);
    // Before the first font is asked for, which is when Qt reads the font list.
    static const bool fontsListed = (leaveOutPackedIconFont(), true);
    (void)fontsListed;
    app.setOrganizationName(QStringLiteral("TAVI"));
    app.setApplicationName(QStringLiteral("numerology"));
    app.setApplicationDisplayName(QStringLiteral("Numerology"));
    // The desktop finds the menu entry, and so the icon and the group of windows, by this name.
    app.setDesktopFileName(build_config::appId());
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Texts of the toolkit itself (picker, dialog buttons) stay in US English.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    app.setFont(appFont());
}

QFont appFont(const QString& sample)
{
    // Debian's Noto Odia face misplaces the reph and vowel signs, and the system's fallback may
    // prefer it; the faces named after the Latin one are tried first for the scripts they have.
    const QString latin = QStringLiteral("Noto Sans");
    const QString odia = QStringLiteral("Lohit Odia");
    QFont font(latin);
    font.setFamilies({latin, odia});
    font.setPixelSize(14);
    if (sample.isEmpty())
        return font;
    // The face the system's fallback gives the sample's script, found once and named: each
    // size and weight on screen would otherwise load the Odia face and search again.
    QTextLayout layout(sample, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString face;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QString family = run.rawFont().familyName();
        if (family != latin && family != odia)
            face = family;
    }
    if (!face.isEmpty())
        font.setFamilies({latin, face, odia});
    return font;
}

namespace {

QUrl mainWindowUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Numerology/Main.qml"));
}

/// Where the app's own QML modules are found (adding it again changes nothing).
void addAppImportPath(QQmlEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

} // namespace

void prepareEngine(QQmlApplicationEngine& engine)
{
    addAppImportPath(engine);
    // The engine adds a file selector with its first document, and the selector then looks for
    // a variant of every document the app loads in folders named after the platform and the
    // locale. The app has none, so a first document holding nothing lets it be taken out at once.
    engine.loadData("import QtQml\nQtObject {}");
    for (QQmlAbstractUrlInterceptor* interceptor : engine.urlInterceptors())
        engine.removeUrlInterceptor(interceptor);
}

QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine)
{
    addAppImportPath(engine);
    engine.load(mainWindowUrl());
    if (engine.rootObjects().isEmpty())
        return nullptr;
    // The last document loaded is the window's.
    return qobject_cast<QQuickWindow*>(engine.rootObjects().constLast());
}

QQuickWindow* launchApp(AppContext& context, QQmlApplicationEngine& engine)
{
    // The window's types start loading on the engine's own thread while this one settles the
    // face of the language; loading the window then waits only for what is left of that.
    addAppImportPath(engine);
    const QQmlComponent ahead(&engine, mainWindowUrl(), QQmlComponent::Asynchronous);
    // The catalog and the saved language were settled when the context was built, so the
    // window is drawn in the user's language from its first frame.
    context.attach(engine);
    // Meanwhile this thread makes the fonts the last start's first screen used, until the
    // types are loaded. The loader thread hands this thread its results and its plugins'
    // set-up as posted events of the user type; delivering those lets it go on meanwhile.
    const QString fontsPath = context.firstScreenFontsPath();
    FirstScreenFonts::load(fontsPath).warm([&ahead] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::User);
        return ahead.isLoading();
    });
    QQuickWindow* window = loadMainWindow(engine);
    if (!window)
        return nullptr;
    // The store loads once the event loop runs (the window shows its progress until then), and
    // the shared profile of another family app is taken over right after.
    QTimer::singleShot(0, &context, &AppContext::start);
    // What waits for the window to be on screen is queued from its frame, not done inside it:
    // the frame's other listeners and any input that came meanwhile are served first.
    // The saved people are read once the loaded window is on screen, since its first frame
    // shows none of them.
    auto firstLoaded = std::make_shared<QMetaObject::Connection>();
    *firstLoaded = QObject::connect(
        window, &QQuickWindow::frameSwapped, &context, [&context, window, fontsPath, firstLoaded] {
            if (!context.store().loaded())
                return;
            QObject::disconnect(*firstLoaded);
            // Noted before the saved people fill the pickers, which the first screen does not show.
            QTimer::singleShot(0, window, [window, fontsPath] {
                FirstScreenFonts::collect(*window).save(fontsPath);
            });
            QTimer::singleShot(0, &context, [&context] { context.store().readSavedPeople(); });
        });
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &context,
        [&context] {
            // Decoding the icon's eight sizes.
            QTimer::singleShot(0, qGuiApp, [] { QGuiApplication::setWindowIcon(appIcon()); });
            // The family registry, the content refresh and the update check.
            QTimer::singleShot(0, &context, [&context] {
                context.registry().ensureTaviRegistry();
                context.updater().taviCheckForUpdates();
            });
        },
        Qt::SingleShotConnection);
    return window;
}

int runApp(QGuiApplication& app)
{
    setupApplication(app);
    // A second start brings the running window forward instead of opening the store again.
    SingleInstance instance(QCoreApplication::applicationName());
    if (instance.claim() == SingleInstance::Role::HandedOver)
        return 0;

    AppContext context;
    QQmlApplicationEngine engine;
    prepareEngine(engine);
    // The window opens where it was last, or at a size that fits the screen.
    WindowPlacement placement(context.prefs());
    const Placement start = placement.initial();
    const QRect& g = start.geometry;
    engine.setInitialProperties({{QStringLiteral("x"), g.x()},
                                 {QStringLiteral("y"), g.y()},
                                 {QStringLiteral("width"), g.width()},
                                 {QStringLiteral("height"), g.height()}});
    QQuickWindow* window = launchApp(context, engine);
    if (!window)
        return 1;
    if (start.maximized)
        window->setWindowStates(Qt::WindowMaximized);
    placement.follow(window, start);
    QObject::connect(&instance, &SingleInstance::activationRequested, window, [window] {
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
        window->show();
        window->raise();
        window->requestActivate();
    });
    // For the start-up benchmark: say when the loaded Reading tab is first on screen, then end.
    if (qEnvironmentVariableIsSet("NUMEROLOGY_REPORT_FIRST_FRAME")) {
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, [window] {
            if (!window->property("shell").value<QObject*>())
                return;
            std::printf("first-frame\n");
            std::fflush(stdout);
            QTimer::singleShot(200, qApp, &QCoreApplication::quit);
        });
    }
    return app.exec();
}

} // namespace numerology
