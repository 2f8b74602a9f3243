#pragma once

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>

class QQuickWindow;

namespace numerology {

/// The fonts the texts of the window's first screen use, noted after one start so that the next
/// can make their font engines while the window's types are still loading. Qt makes an engine
/// for every size, weight and face on screen, each a fontconfig match, on the interface thread;
/// made ahead, the first screen finds them ready.
class FirstScreenFonts
{
public:
    /// One font and the distinct characters of its texts of one script, the script's own
    /// characters before the digits and signs that shape with them.
    struct Sample
    {
        QFont font;
        QString text;
        bool operator==(const Sample& other) const;
    };

    /// The largest file read, and how much of it is used.
    static constexpr qint64 maxFileBytes = 64 * 1024;
    static constexpr int maxSamples = 96;
    static constexpr int maxSampleChars = 512;

    /// What the window's texts use now, those of closed popups included.
    static FirstScreenFonts collect(const QQuickWindow& window);
    /// The notes as written by serialize(); what is not in that form, or out of the bounds
    /// above, is left out (the file is anyone's to change).
    static FirstScreenFonts parse(const QByteArray& bytes);
    /// The notes kept at `path`; none when the file is missing, unreadable or too large.
    static FirstScreenFonts load(const QString& path);

    QByteArray serialize() const;
    /// Writes the notes to `path` unless it holds them already; false when they could not be
    /// written.
    bool save(const QString& path) const;

    /// Lays each sample out in its font, in order, while keepGoing() holds before each one; the
    /// number laid out.
    int warm(const std::function<bool()>& keepGoing) const;

    const QList<Sample>& samples() const { return m_samples; }
    bool isEmpty() const { return m_samples.isEmpty(); }

private:
    QList<Sample> m_samples;
};

} // namespace numerology
