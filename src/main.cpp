#include "app/startup.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

int main(int argc, char* argv[])
{
    // Without TZ the C library looks at /etc/localtime again on every local date-time it
    // converts, and reading thousands of saved people converts one each. Naming the same file
    // lets it keep what it read; the toolkit takes this value as the system's own zone.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QGuiApplication app(argc, argv);
    return numerology::runApp(app);
}
