#pragma once

#include <QString>

namespace numerology {

/// The PowerShell install script of the Windows edition, lines ending in CR LF.
QString taviApplyScript(const QString& appFolder, const QString& exePath, qint64 pid, bool restart,
                        const QString& staging, const QString& package);
/// The POSIX sh install script of the Linux edition: waits for the process to end, copies the
/// unpacked folder over the application folder, cleans up, logs a failure, restarts if asked.
QString posixApplyScript(const QString& appFolder, const QString& exePath, qint64 pid, bool restart,
                         const QString& staging, const QString& package);

} // namespace numerology
