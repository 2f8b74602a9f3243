#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <map>
#include <optional>

namespace numerology {

/// The user's preferences: text, integer and boolean values by key, kept in one file.
/// Changes apply in memory at once; the file is rewritten 150 ms after the first of them (a
/// burst of changes costs one write) or at once by sync(). Every write replaces the whole
/// file atomically, so a crash leaves either the previous or the new content.
class Preferences : public QObject
{
    Q_OBJECT

public:
    /// Uses the file preferences.json in the app's per-user data folder.
    explicit Preferences(QObject* parent = nullptr);
    /// Uses the given file; tests and tools point it at a folder of their own.
    explicit Preferences(const QString& filePath, QObject* parent = nullptr);
    ~Preferences() override;

    QString filePath() const { return m_path; }

    std::optional<QString> text(const QString& key) const;
    std::optional<qint64> integer(const QString& key) const;
    std::optional<bool> boolean(const QString& key) const;
    bool contains(const QString& key) const;

    void setText(const QString& key, const QString& value);
    void setInteger(const QString& key, qint64 value);
    void setBoolean(const QString& key, bool value);
    void remove(const QString& key);

    /// Writes pending changes now; false when the file could not be written.
    bool sync();
    bool hasPendingWrite() const { return m_timer.isActive(); }

private:
    void load();
    void set(const QString& key, QVariant value);
    void scheduleWrite();

    QString m_path;
    std::map<QString, QVariant> m_values;
    QTimer m_timer;
};

} // namespace numerology
