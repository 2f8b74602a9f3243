#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>

namespace numerology {

class I18n;
class NumStore;

/// The saved people taken out of the app and brought back: export to a file, import from one,
/// and a Reset that keeps what it clears, in memory for Undo and as a file that imports like
/// any export.
class PeopleBackup : public QObject
{
    Q_OBJECT

public:
    /// The message action that undoes the last Reset.
    static constexpr const char* undoAction = "store.undoReset";
    /// How long "Everything was reset." stays, so there is time for Undo.
    static constexpr int undoMessageMs = 12000;
    /// Larger files are refused before they are read: ten thousand people take about 3 MB.
    static constexpr qint64 maxImportBytes = 64 * 1024 * 1024;

    /// backupFolder: where Reset keeps its files; empty uses the app-data folder's "backups".
    PeopleBackup(NumStore& store, const I18n& i18n, QString backupFolder = QString(),
                 QObject* parent = nullptr);

    /// Writes the saved people and the current person; the path, or empty when it failed.
    QString exportTo(const QString& path);
    /// The same into a folder, under numerology-people-<date>.json, numbered on when a file
    /// of that name is there already.
    QString exportToFolder(const QString& folder);
    void importFrom(const QString& path);
    /// Empties the store at once, after keeping the whole document.
    void reset();
    /// Brings back exactly what the last Reset cleared; nothing when there is nothing to undo.
    void undoReset();

    /// The file the last Reset wrote; empty when none was written.
    QString lastBackupFile() const { return m_lastFile; }
    QString backupFolder() const { return m_folder; }

signals:
    void message(const QString& text, int durationMs, const QString& actionText,
                 const QString& actionId);

private:
    void tell(const QString& text);

    NumStore& m_store;
    const I18n& m_i18n;
    QString m_folder;
    std::optional<QByteArray> m_beforeReset;
    QString m_lastFile;
};

} // namespace numerology
