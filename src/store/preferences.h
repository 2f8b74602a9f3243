#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace numerology {

/// The user's preferences: text, integer and boolean values by key, kept in one file.
/// Changes apply in memory at once; the file is rewritten 150 ms after the first of them (a
/// burst of changes costs one write) or at once by sync(). Every write replaces the whole
/// file atomically, so a crash leaves either the previous or the new content.
///
/// Only one process writes the file: the one holding its lock (a lock left by a killed process
/// is taken over). Another process reads it and keeps its changes in memory, never writing.
/// Before each write the holder looks whether something else has replaced the file since it
/// last read or wrote it; if so it takes the other writer's values, keeps its own changes and
/// lets a key's merger combine both versions of that key.
class Preferences : public QObject
{
    Q_OBJECT

public:
    /// Combines the file's current value of a key (none when absent) with this process's own;
    /// returns the text to keep.
    using Merger = std::function<QString(const std::optional<QString>& onDisk)>;

    /// Uses the file preferences.json in the app's per-user data folder.
    explicit Preferences(QObject* parent = nullptr);
    /// Uses the given file; tests and tools point it at a folder of their own.
    explicit Preferences(const QString& filePath, QObject* parent = nullptr);
    ~Preferences() override;

    QString filePath() const { return m_path; }
    /// True when another process holds the file, so nothing is ever written from here.
    bool readOnly() const { return m_readOnly; }

    std::optional<QString> text(const QString& key) const;
    /// The same text as UTF-8, as it is held and written, with nothing converted.
    std::optional<QByteArray> textUtf8(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    bool contains(const QString& key) const;

    void setText(const QString& key, const QString& value);
    void setTextUtf8(const QString& key, const QByteArray& value);
    void setInteger(const QString& key, qint64 value);
    void setBoolean(const QString& key, bool value);
    void remove(const QString& key);

    /// Writes pending changes now; false when the file could not be written.
    bool sync();
    bool hasPendingWrite() const { return m_timer.isActive(); }

    /// Registers how a text key is combined when the file changed behind this process's back;
    /// an empty merger removes it.
    void setMerger(const QString& key, Merger merger);

private:
    /// Texts are held as UTF-8, the form they are read and written in.
    using Values = std::map<QString, QVariant>;

    /// The file as this process last read or wrote it, kept as its size and a digest: the
    /// saved people make it megabytes, which need not stay in memory to notice a change.
    struct Seen
    {
        qsizetype size = -1;
        std::size_t digest = 0;
        static Seen of(const QByteArray& bytes);
        bool operator==(const Seen&) const = default;
    };

    void load();
    /// Takes the bytes, whose buffer may become the largest text's.
    static std::optional<Values> parse(QByteArray bytes);
    void mergeWithDisk();
    void set(const QString& key, QVariant value);
    void scheduleWrite();

    QString m_path;
    Values m_values;
    QTimer m_timer;
    QLockFile m_lock;
    bool m_readOnly = false;
    Seen m_seen;
    /// Keys set or removed here since the last write.
    std::set<QString> m_dirty;
    std::map<QString, Merger> m_mergers;
};

} // namespace numerology
