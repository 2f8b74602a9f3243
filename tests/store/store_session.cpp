// One copy of the app's store, driven line by line from standard input, for tests that run
// several copies on one file. Each command answers with one line.

#include "store/num_store.h"
#include "store/preferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace numerology;

// Returns 2 when the file argument is missing or standard input cannot be opened, and 0 once the
// command loop ends.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Preferences prefs(QString::fromLocal8Bit(argv[1]));
    NumStore store(&prefs);
    store.init();
    const auto answer = [](const QString& line) {
        std::printf("%s\n", line.toUtf8().constData());
        // Output to a pipe is normally buffered in blocks, so without the flush a test waiting for
        // this answer could hang.
        std::fflush(stdout);
    };
    answer(store.readOnly() ? QStringLiteral("read-only") : QStringLiteral("writable"));
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 2;
    while (true) {
        const QString line = QString::fromUtf8(input.readLine()).trimmed();
        // Takes everything after the first space, so "save Ann Lee" gives "Ann Lee".
        const QString arg = line.section(u' ', 1);
        // At end of input readLine() returns nothing, so closing the pipe ends the loop like
        // "quit"; a blank line does too.
        if (line.isEmpty() || line == u"quit") {
            break;
        } else if (line.startsWith(u"save ")) {
            store.setActive(arg, QDate(1990, 1, 1));
            store.savePerson();
            // Tells only that the calls returned; "sync" is the command that reports on writing.
            answer(QStringLiteral("saved"));
        } else if (line == u"sync") {
            answer(prefs.sync() ? QStringLiteral("written") : QStringLiteral("not written"));
        } else if (line == u"reset") {
            store.resetAll();
            answer(QStringLiteral("reset"));
        } else {
            answer(QStringLiteral("unknown"));
        }
    }
    return 0;
}
