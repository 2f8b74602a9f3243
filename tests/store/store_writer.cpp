// Keeps changing the person store until it is killed; prints each state number once its
// document has been written.

#include "store/num_store.h"
#include "store/preferences.h"

#include <QCoreApplication>

#include <cstdio>

using namespace numerology;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Preferences prefs(QString::fromLocal8Bit(argv[1]));
    NumStore store(&prefs);
    store.init();
    qint64 n = store.mobileInput().startsWith(QStringLiteral("state-"))
                   ? store.mobileInput().mid(6).toLongLong() + 1
                   : 0;
    for (;; ++n) {
        store.setActive(QStringLiteral("Person %1").arg(n % 5), QDate(2000, 1, 1).addDays(n));
        store.setId(QStringLiteral("bank"), QString::number(n));
        store.savePerson();
        store.setMobile(QStringLiteral("state-%1").arg(n));
        // The write the coalescing timer would make, made now so every state reaches the disk.
        if (prefs.sync()) {
            std::printf("%lld\n", static_cast<long long>(n));
            std::fflush(stdout);
        }
    }
}
