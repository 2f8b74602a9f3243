#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace numerology {

/// How a step of an update ended.
enum class UpdateOutcome {
    Ok,
    /// No answer, an HTTP error, a time-out, or a body shorter than announced.
    DownloadFailed,
    /// The body ran past the announced size (or the hard limit).
    TooLarge,
    /// The updates folder is not a folder of this user's own that only this user can write.
    UnsafeFolder,
    /// A file in the updates folder could not be written.
    WriteFailed,
    /// No usable key or signature, a statement that does not verify, or a build not above ours.
    NotVerified,
    /// The archive was refused, or could not be read or written out whole.
    UnpackFailed,
    /// The install script could not be started.
    LaunchFailed,
    /// An install script has already been started in this run.
    AlreadyInstalling,
};

/// Creates the folder (mode 0700) when missing; Ok only when it is a real folder (not a link)
/// owned by this user that neither group nor others can write.
UpdateOutcome prepareUpdatesFolder(const QString& folder);

/// Checks the open package's bytes against its release statement for this app and platform:
/// the signature (base64) must verify with the public key (base64) over the app id, platform,
/// build, the bytes' length and their SHA-256. The file must be opened unbuffered; it is read
/// from its start.
bool verifyPackage(QFile& package, qint64 build, const QByteArray& signatureBase64,
                   const QByteArray& publicKeyBase64);

/// Unpacks the open zip package (read from its start, through the same descriptor) into an
/// empty staging folder, refusing absolute paths, drive letters, "..", backslashes, links, and
/// any warning or error of the archive reader or failed write. Returns the one top-level
/// folder, or empty when refused (the staging folder is then removed).
QString unpackPackage(QFile& package, const QString& staging);

} // namespace numerology
