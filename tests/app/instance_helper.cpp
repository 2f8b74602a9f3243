// A copy of the app's start-up hand-over: says which copy it is and, while it runs as the first,
// each time a later start asks it to come forward.

#include "app/single_instance.h"

#include <QCoreApplication>

#include <cstdio>

using namespace numerology;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    SingleInstance instance(QStringLiteral("numerology"), QString::fromLocal8Bit(argv[1]));
    const auto say = [](const char* line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
    };
    switch (instance.claim(2000)) {
    case SingleInstance::Role::HandedOver:
        say("handed-over");
        return 0;
    case SingleInstance::Role::Alone:
        say("alone");
        return 0;
    case SingleInstance::Role::Primary:
        break;
    }
    QObject::connect(&instance, &SingleInstance::activationRequested, &app,
                     [&] { say("activated"); });
    say("primary");
    return app.exec();
}
