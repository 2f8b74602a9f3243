/*
 * Makes sure the folder exists, then passes the bytes through a QSaveFile, which replaces the
 * target only at commit.
 */
#include "store/files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace numerology::files {

bool writeAtomically(const QString& path, QByteArrayView bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write counts as failure too.
    if (file.write(bytes.data(), bytes.size()) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace numerology::files
