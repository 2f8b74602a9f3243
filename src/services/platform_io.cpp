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

QString writeFile(const QString& path, const QByteArray& bytes)
{
    return files::writeAtomically(path, bytes) ? path : QString();
}

} // namespace numerology::platform_io
