/*
 * Does the file-system work of an update: it prepares the updates folder, decides whether the app
 * folder may be updated in place, checks a package against its signed statement, unpacks it into
 * staging and compares the unpacked tree with the app folder. verifyPackage and unpackPackage both
 * take an open QFile and rewind it, so a caller that passes the same one unpacks from the file it
 * verified. No state is kept between calls. Unix builds look at owners and mode bits; other builds
 * go by what Qt reports.
 */
#include "services/tavi_update_package.h"

#include "services/tavi_registry.h"
#include "services/tavi_update_offer.h"
#include "services/update_signing.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <archive.h>
#include <archive_entry.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <memory>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

namespace {

/// More than this unpacked from one package is not an application folder.
constexpr qint64 maxUnpackedBytes = 4 * maxPackageBytes;
// Empty files and folders add nothing to the byte total, so the number of entries needs its own
// bound.
constexpr int maxEntries = 100000;

#ifdef Q_OS_UNIX
// lstat does not follow links, so a link to a folder fails S_ISDIR. Mode 0755 passes; 0775 fails
// on the group's write bit.
bool privateFolder(const QByteArray& path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

/// Nobody else may rename the folder away: the parent is ours or the system's, and others
/// can write it only when it is sticky (as /tmp is).
bool safeParent(const QByteArray& path)
{
    struct stat st;
    // stat follows links, unlike the lstat above: a linked parent is judged by the folder it leads
    // to.
    if (::stat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0;
}
#endif

// Judges the name as text, before a path is built from it. "C:x" fails on its second character and
// "a/../b" on its middle part, while "a..b" passes because only a whole part equal to ".." counts.
bool safeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') ||
        (name.size() > 1 && name.at(1) == u':'))
        return false;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".."_s)
            return false;
    }
    return true;
}

struct ArchiveFree
{
    void operator()(archive* a) const { archive_read_free(a); }
};

/// Copies one entry's data into the file; false on any reader warning, gap or short write.
bool writeEntry(archive* a, QFile& out, qint64& total)
{
    const void* buffer = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int r = archive_read_data_block(a, &buffer, &size, &offset);
        if (r == ARCHIVE_EOF)
            return out.flush();
        // The offset is the block's place in the entry. If 4096 bytes are written and the next
        // block says 8192, the data has a hole and the entry is refused.
        if (r != ARCHIVE_OK || offset != out.pos())
            return false;
        // The total runs across the whole package and is raised before the write, so the block
        // that crosses the limit is not written.
        total += qint64(size);
        if (total > maxUnpackedBytes ||
            out.write(static_cast<const char*>(buffer), qint64(size)) != qint64(size))
            return false;
    }
}

/// Unpacks every entry; false at the first refused entry or error.
bool unpackEntries(archive* a, const QString& staging, QSet<QString>& top)
{
    qint64 total = 0;
    int count = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int r = archive_read_next_header(a, &entry);
        if (r == ARCHIVE_EOF)
            return true;
        if (r != ARCHIVE_OK || ++count > maxEntries)
            return false;
        const char* raw = archive_entry_pathname(entry);
        if (!raw)
            return false;
        const QString name = QString::fromUtf8(raw);
        const auto type = archive_entry_filetype(entry);
        // Only plain files and folders inside the staging folder; links could point anywhere.
        if (!safeEntryName(name) || (type != AE_IFREG && type != AE_IFDIR) ||
            archive_entry_hardlink(entry) || archive_entry_symlink(entry))
            return false;
        const QString target = QDir(staging).filePath(name);
        const QString first = name.section(u'/', 0, 0, QString::SectionSkipEmpty);
        // A file names a top folder only when it lies in one: "app/x.txt" adds "app", "readme.txt"
        // adds nothing.
        if (type == AE_IFDIR || name.count(u'/') > (name.endsWith(u'/') ? 1 : 0))
            top.insert(first);
        if (type == AE_IFDIR) {
            if (!QDir().mkpath(target))
                return false;
            continue;
        }
        // An archive may list a file before its folder, or never list the folder.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || !writeEntry(a, out, total))
            return false;
        // Nothing from a package is writable by others or set-id.
        if (!out.setPermissions(QFile::Permissions(archive_entry_perm(entry) & 0755) |
                                QFile::ReadOwner | QFile::WriteOwner))
            return false;
        // close() returns nothing, so a failure while closing shows only in error().
        out.close();
        if (out.error() != QFileDevice::NoError)
            return false;
    }
}

} // namespace

UpdateOutcome prepareUpdatesFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        return UpdateOutcome::WriteFailed;
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(path);
    // EEXIST is no failure here: whatever already stands at the path is judged by the check below,
    // and its mode is not changed.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return UpdateOutcome::WriteFailed;
    if (!privateFolder(native) || !safeParent(QFile::encodeName(parent)))
        return UpdateOutcome::UnsafeFolder;
    return UpdateOutcome::Ok;
#else
    return QDir().mkpath(path) ? UpdateOutcome::Ok : UpdateOutcome::WriteFailed;
#endif
}

bool userFolderInstall(const QString& appFolder, const QString& exePath)
{
    const QString folder = QDir::cleanPath(QDir(appFolder).absolutePath());
    if (folder.isEmpty() || QDir::cleanPath(QFileInfo(exePath).absolutePath()) != folder)
        return false;
    // The package manager's folders, whoever may write them.
    for (const QString& system :
         {u"/usr"_s, u"/bin"_s, u"/sbin"_s, u"/lib"_s, u"/lib32"_s, u"/lib64"_s, u"/libx32"_s}) {
        // The added slash keeps "/usrdata" from matching "/usr", while "/usr/bin" does match.
        const bool inside = folder == system || folder.startsWith(system + u'/');
        if (inside && folder != u"/usr/local"_s && !folder.startsWith(u"/usr/local/"_s))
            return false;
    }
#ifdef Q_OS_UNIX
    const QByteArray native = QFile::encodeName(folder);
    struct stat exe;
    // The mode bits do not settle whether we can write: a folder of mode 0555 or on a read-only
    // mount passes privateFolder and fails here. AT_EACCESS asks for the effective user, as
    // geteuid does there.
    return privateFolder(native) &&
           ::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) == 0 &&
           ::lstat(QFile::encodeName(exePath).constData(), &exe) == 0 && S_ISREG(exe.st_mode);
#else
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable() && QFileInfo(exePath).isFile();
#endif
}

bool copyStaysInside(const QString& staged, const QString& appFolder)
{
    const QDir from(staged);
    QDirIterator it(staged, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QFileInfo written(QDir(appFolder).filePath(from.relativeFilePath(source)));
        // Asked before exists(), which follows links and would report a dangling one as missing.
        if (written.isSymLink())
            return false;
        if (!written.exists())
            continue;
        if (QFileInfo(source).isDir() != written.isDir())
            return false;
    }
    return true;
}

bool verifyPackage(QFile& package, qint64 build, const QByteArray& signatureBase64,
                   const QByteArray& publicKeyBase64)
{
    if (!package.isOpen() || !package.seek(0))
        return false;
    update_signing::Sha256 hash;
    quint64 length = 0;
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = package.read(chunk.data(), chunk.size());
        if (n < 0)
            return false;
        if (n == 0)
            break;
        hash.add(chunk.constData(), size_t(n));
        length += quint64(n);
        if (length > quint64(maxPackageBytes))
            return false;
    }
    // App id and platform come from this build, length and hash from the bytes just read, so a
    // signature made for another app, platform or build does not verify.
    const std::string statement = update_signing::releaseStatement(
        thisAppId.toStdString(), updatePlatform().toStdString(), build, length, hash.hex());
    return update_signing::verifyStatement(statement, signatureBase64.toStdString(),
                                           publicKeyBase64.toStdString());
}

QString unpackPackage(QFile& package, const QString& staging)
{
    // Clears what an earlier run left. If that fails, mkdir below fails too, because it refuses an
    // existing folder.
    QDir(staging).removeRecursively();
    if (!package.isOpen() || !package.seek(0) ||
        !QDir().mkdir(staging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
#ifdef Q_OS_UNIX
    // The archive reader reads the descriptor itself, from where it stands.
    if (::lseek(package.handle(), 0, SEEK_SET) != 0)
        return {};
#endif
    std::unique_ptr<archive, ArchiveFree> a(archive_read_new());
    archive_read_support_format_zip(a.get());
    QSet<QString> top;
    const bool ok = archive_read_open_fd(a.get(), package.handle(), 1 << 16) == ARCHIVE_OK &&
                    unpackEntries(a.get(), staging, top) &&
                    archive_read_close(a.get()) == ARCHIVE_OK;
    a.reset();
    QStringList folders = QDir(staging).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // A package with files only at its top level leaves "top" empty and is refused.
    if (!ok || top.isEmpty() || folders.isEmpty()) {
        QDir(staging).removeRecursively();
        return {};
    }
    return QDir(staging).filePath(folders.first());
}

} // namespace numerology
