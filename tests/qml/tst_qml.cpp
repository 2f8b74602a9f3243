// Runs the tst_*.qml files of this folder against the app's QML module, offscreen.

#include "app_context.h"
#include "num_store.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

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

QUICK_TEST_MAIN_WITH_SETUP(numerology_qml, Setup)

#include "tst_qml.moc"
