#pragma once

#include <QByteArray>
#include <QString>

namespace numerology::platform_io {

/// The user's Downloads folder, or the Documents folder when the system has none.
QString downloadsFolder();

/// Creates the parent folders, replaces any file of that name with the bytes (written to a
/// temporary name and renamed into place) and returns the path; empty when it failed.
QString writeFile(const QString& path, const QByteArray& bytes);

} // namespace numerology::platform_io
