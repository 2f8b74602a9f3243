#include "app_context.h"
#include "app_setup.h"
#include "num_store.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    numerology::setupApplication(app);

    // The catalog and the saved language are settled before anything is drawn.
    numerology::AppContext context;
    QQmlApplicationEngine engine;
    context.attach(engine);
    if (!numerology::loadMainWindow(engine))
        return 1;
    QTimer::singleShot(0, &context.store(), &numerology::NumStore::init);
    return app.exec();
}
