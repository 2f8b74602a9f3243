#include "app/startup.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    return numerology::runApp(app);
}
