/*
 * Chooses the folder for saved files and writes them there through files::writeAtomically,
 * reporting a failure as an empty path.
 */
#include "services/platform_io.h"

#include "store/files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace numerology::platform_io {

QString downloadsFolder()
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty())
        return downloads;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString saveInAppFolder(const QString& folder, const QString& fileName, const QByteArray& bytes)
{
    const QString base = folder.isEmpty() ? downloadsFolder() : folder;
    if (base.isEmpty())
        return {};
    // A given folder gets the subfolder too: /tmp/x with a.pdf becomes /tmp/x/TAVI
    // Numerology/a.pdf.
    const QString path = QDir(base).filePath(QStringLiteral("TAVI Numerology/") + fileName);
    return files::writeAtomically(path, bytes) ? path : QString();
}

} // namespace numerology::platform_io
