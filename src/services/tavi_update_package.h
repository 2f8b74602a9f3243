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
    /// The application folder is not this user's to update: the system's package manager or
    /// another user looks after it.
    SystemInstall,
    /// The copy would reach outside the application folder: a link where the package writes, or
    /// a file where it has a folder (or the reverse).
    UnsafeAppFolder,
};

/// Creates the folder (mode 0700) when missing; Ok only when it is a real folder (not a link)
/// owned by this user that neither group nor others can write.
UpdateOutcome prepareUpdatesFolder(const QString& folder);

/// True when the app may update itself in place: the folder of the executable is a real folder
/// of this user's own that neither group nor others can write, holding the executable as a plain
/// file, and not one of the system's folders that the package manager keeps (/usr outside
/// /usr/local, /bin, /sbin, /lib).
bool userFolderInstall(const QString& appFolder, const QString& exePath);

/// True when copying the staged folder's contents over the application folder writes only
/// inside it: no path the copy writes is a link, nor a file where the package has a folder or
/// a folder where it has a file.
bool copyStaysInside(const QString& staged, const QString& appFolder);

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
