/*
 * Moves the store's people to and from JSON files and tells the user the outcome through the
 * message signal. Both exports end in one atomic write, while an import is checked for size and
 * read errors before the store parses it. Reset takes its copies before it clears the store. Undo
 * works from the copy in memory, not from the file, so it lasts only as long as this object.
 */
#include "app/people_backup.h"

#include "i18n/i18n.h"
#include "services/messages.h"
#include "store/files.h"
#include "store/num_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

PeopleBackup::PeopleBackup(NumStore& store, const I18n& i18n, QString backupFolder, QObject* parent)
    : QObject(parent), m_store(store), m_i18n(i18n), m_folder(std::move(backupFolder))
{
    if (m_folder.isEmpty())
        m_folder = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                       .filePath(u"backups"_s);
}

void PeopleBackup::tell(const QString& text)
{
    emit message(text, standardMessageMs, {}, {});
}

QString PeopleBackup::exportTo(const QString& path)
{
    // An empty path counts as a failed save; exportToFolder relies on this when it is given no
    // folder.
    if (path.isEmpty() || !files::writeAtomically(path, m_store.exportJson())) {
        tell(m_i18n.t(u"Could not save the file."_s));
        return {};
    }
    tell(m_i18n.t(u"Saved"_s) + u": "_s + QDir::toNativeSeparators(path));
    return path;
}

QString PeopleBackup::exportToFolder(const QString& folder)
{
    const QString stem = u"numerology-people-"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    QString path = QDir(folder).filePath(stem + u".json"_s);
    // Numbering starts at 2: with the plain name taken, the next try ends in -2.json, then
    // -3.json, until a free name is found.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(stem + u"-%1.json"_s.arg(n));
    return exportTo(folder.isEmpty() ? QString() : path);
}

void PeopleBackup::importFrom(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        tell(m_i18n.t(u"Could not read the file."_s));
        return;
    }
    if (file.size() > maxImportBytes) {
        tell(m_i18n.t(u"This file is too large to import."_s));
        return;
    }
    // The read is capped as well, since size() can be 0 for a pipe or out of date for a growing
    // file.
    const QByteArray bytes = file.read(maxImportBytes + 1);
    // read() returns an empty array on failure, just as it does for an empty file; the error state
    // tells them apart.
    if (file.error() != QFileDevice::NoError) {
        tell(m_i18n.t(u"Could not read the file."_s));
        return;
    }
    const NumStore::ImportResult result = m_store.importJson(bytes);
    switch (result.status) {
    case NumStore::ImportStatus::Imported:
        tell(m_i18n.t(u"Imported {n} people ({m} replaced)."_s)
                 .replace(u"{n}"_s, QString::number(result.imported))
                 .replace(u"{m}"_s, QString::number(result.replaced)));
        return;
    case NumStore::ImportStatus::Damaged:
        tell(m_i18n.t(u"This file is damaged, so nothing was imported."_s));
        return;
    case NumStore::ImportStatus::Foreign:
        tell(m_i18n.t(u"This is not a file of saved people, so nothing was imported."_s));
        return;
    case NumStore::ImportStatus::Newer:
        tell(m_i18n.t(
            u"This file comes from a newer version of the app, so nothing was imported."_s));
        return;
    }
}

void PeopleBackup::reset()
{
    m_beforeReset = m_store.toJson();
    // A file as well, for after this run: it is an export, so Import brings it back.
    const QString name = u"reset-"_s +
                         QDateTime::currentDateTime().toString(u"yyyy-MM-dd-HHmmss-zzz"_s) +
                         u".json"_s;
    const QString path = QDir(m_folder).filePath(name);
    // A failed write leaves m_lastFile empty but does not stop the reset; Undo still has
    // m_beforeReset.
    m_lastFile = files::writeAtomically(path, m_store.exportJson()) ? path : QString();
    m_store.resetAll();
    emit message(m_i18n.t(u"Everything was reset."_s), undoMessageMs, m_i18n.t(u"Undo"_s),
                 QLatin1String(undoAction));
}

void PeopleBackup::undoReset()
{
    // Taken out before use, so a second Undo finds nothing and returns without a message.
    const auto before = std::exchange(m_beforeReset, std::nullopt);
    if (!before)
        return;
    if (m_store.restoreJson(*before))
        tell(m_i18n.t(u"Everything is back as it was."_s));
}

} // namespace numerology
