// Renders the real app offscreen to a PNG:
//   screenshot --size 1280x800 --lang hi --theme dark --tab reading --out FILE.png
//              [--state FILE.json] [--page apps|help|editor|share|example|spelling|picker|about]
// It works in a scratch data folder, so the user's own people and settings are never touched.

#include "app/app_bridge.h"
#include "app/app_context.h"
#include "app/startup.h"
#include "app/tavi_jump.h"
#include "store/num_store.h"
#include "store/preferences.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

// A statically linked QML module has to be referenced from the executable, or the linker may leave
// it out and the engine cannot find its types.
Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

using namespace numerology;

namespace {

// Keeps the event loop turning for at least ms milliseconds, so timers, animations and queued
// calls go on. A plain sleep would block them, because they run on this same thread.
void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char* argv[])
{
    // Must be set before QGuiApplication is constructed, which is when the platform plugin is
    // chosen. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Declared ahead of the application and the context, so it is destroyed after them and the
    // folder still exists while they shut down.
    QTemporaryDir scratch;
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    // Has to precede the first window. The software renderer draws without a GPU, which suits the
    // offscreen platform.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);

    QGuiApplication app(argc, argv);
    setupApplication(app);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Renders the app to a PNG file."));
    cli.addHelpOption();
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("WxH"),
                                  QStringLiteral("size"), QStringLiteral("1280x800"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Language code."),
                                  QStringLiteral("code"), QStringLiteral("en"));
    const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("dark or light."),
                                   QStringLiteral("theme"), QStringLiteral("dark"));
    const QCommandLineOption tab(QStringLiteral("tab"), QStringLiteral("Tab jump name."),
                                 QStringLiteral("name"), QStringLiteral("reading"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PNG file to write."),
                                 QStringLiteral("file"));
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("Stored document to start from."),
                                   QStringLiteral("file"));
    const QCommandLineOption page(
        QStringLiteral("page"),
        QStringLiteral("apps, help, editor, share, example (sample "
                       "inputs on the Check tools tab), spelling (the "
                       "Remedies tab's spelling suggestions), picker (the "
                       "saved people list of the Compatibility or Check "
                       "tools tab), about or shortcuts."),
        QStringLiteral("page"));
    cli.addOptions({size, lang, theme, tab, out, state, page});
    cli.process(app);
    if (!cli.isSet(out)) {
        std::fprintf(stderr, "--out is required\n");
        return 2;
    }
    // value() gives an empty string for a part that is not there, and toInt() gives 0 for text
    // that is not a number. So "1280" yields 1280 and 0 and is refused below, as is "axb".
    const QStringList wh = cli.value(size).split(u'x');
    const int width = wh.value(0).toInt();
    const int height = wh.value(1).toInt();
    if (width <= 0 || height <= 0) {
        std::fprintf(stderr, "--size must be WIDTHxHEIGHT\n");
        return 2;
    }

    // The language and the stored document are put in the preferences file before the app context
    // is built on the same path. The inner scope ends this Preferences object first, so two of
    // them never work on the file at once.
    const QString prefsPath = scratch.filePath(QStringLiteral("prefs.json"));
    {
        Preferences prefs(prefsPath);
        prefs.setText(QStringLiteral("app_lang"), cli.value(lang));
        if (cli.isSet(state)) {
            QFile f(cli.value(state));
            if (!f.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(cli.value(state)));
                return 2;
            }
            prefs.setText(QLatin1String(NumStore::stateKey), QString::fromUtf8(f.readAll()));
        }
        prefs.sync();
    }

    AppContext context(prefsPath);
    // Declared after the context, so it is destroyed first and the QML objects go before the C++
    // side they were attached to.
    QQmlApplicationEngine engine;
    prepareEngine(engine);
    // Comes before the main window is loaded, so the QML can already reach the context when its
    // bindings are first evaluated.
    context.attach(engine);
    QQuickWindow* window = loadMainWindow(engine);
    if (!window)
        return 1;
    // Any value but "light" gives the dark theme, a misspelt one included.
    context.setDark(cli.value(theme) != QStringLiteral("light"));
    window->resize(width, height);
    context.jump().post(cli.value(tab));
    context.start();
    // Lets the started app build its first view before a page is opened over it.
    settle(300);
    if (cli.isSet(page))
        QMetaObject::invokeMethod(window, "openPage", Q_ARG(QVariant, cli.value(page)));
    // The longer wait gives the tab or the opened page time to finish loading and moving before
    // the picture is taken.
    settle(1000);
    const QImage image = window->grabWindow();
    // The image format follows the suffix of the output name. Failures from here on exit with 1,
    // while bad arguments exit with 2.
    if (image.isNull() || !image.save(cli.value(out))) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(cli.value(out)));
        return 1;
    }
    return 0;
}
