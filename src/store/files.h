#pragma once

#include <QByteArrayView>
#include <QString>

namespace numerology::files {

/// Replaces the file at path with the bytes: written to a new temporary file beside it, flushed
/// to disk and renamed into place, so a reader sees the old file or the new one, never half.
/// Creates the folder when needed; false when anything failed (the old file is then untouched).
bool writeAtomically(const QString& path, QByteArrayView bytes);

} // namespace numerology::files
