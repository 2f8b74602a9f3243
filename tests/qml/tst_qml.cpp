// Runs the tst_*.qml files of this folder against the app's QML module, offscreen.

#include "app_context.h"
#include "num_store.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_context = new numerology::AppContext(m_dir.filePath(QStringLiteral("prefs.json")), this);
        m_context->store().init();
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_context->attach(*engine);
    }

private:
    QTemporaryDir m_dir;
    numerology::AppContext* m_context = nullptr;
};

namespace {

int g_qmlWarnings = 0;
QtMessageHandler g_previous = nullptr;

// A warning from our own QML (a binding loop, a failed lookup) fails the run.
void watchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("OpenType support missing")))
        return;
    if (type == QtWarningMsg && message.contains(QLatin1String("qrc:/qt/qml/Numerology/")))
        ++g_qmlWarnings;
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    g_previous = qInstallMessageHandler(watchWarnings);
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    const int failed =
        quick_test_main_with_setup(argc, argv, "numerology_qml", QUICK_TEST_SOURCE_DIR, &setup);
    if (g_qmlWarnings > 0)
        std::fprintf(stderr, "%d warning(s) from the app's QML\n", g_qmlWarnings);
    return failed != 0 || g_qmlWarnings > 0 ? 1 : 0;
}

#include "tst_qml.moc"
