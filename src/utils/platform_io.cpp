/*
 * Picks the folder for downloads and writes files into place whole; both functions report failure
 * as an empty string.
 */
#include "platform_io.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace numerology::platform_io {

QString downloadsFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty())
        return downloads;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return {};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Returning before commit() discards the temporary file, so a short write leaves an earlier
    // file at this path as it was.
    if (file.write(bytes) != bytes.size())
        return {};
    return file.commit() ? path : QString();
}

} // namespace numerology::platform_io
