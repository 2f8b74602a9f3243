#pragma once

// The app's folders all in one scratch home, as for a user on a fresh machine.

#include <QTemporaryDir>

namespace numerology::testing {

/// Points HOME and the XDG folders into `home`, before the application object is made.
inline void useScratchHome(const QTemporaryDir& home)
{
    qunsetenv("APPDATA");
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        qputenv(name, home.filePath(QString::fromLatin1(name)).toUtf8());
    qputenv("HOME", home.path().toUtf8());
}

} // namespace numerology::testing
