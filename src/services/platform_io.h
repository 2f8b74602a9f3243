#pragma once

#include <QByteArray>
#include <QString>

namespace numerology::platform_io {

/// The user's Downloads folder, or the Documents folder when the system has none.
QString downloadsFolder();

/// Writes the bytes as `fileName` in the app's "TAVI Numerology" folder inside `folder`
/// (Downloads when empty), replacing any file of that name in one step; returns the path,
/// empty when it failed.
QString saveInAppFolder(const QString& folder, const QString& fileName, const QByteArray& bytes);

} // namespace numerology::platform_io
