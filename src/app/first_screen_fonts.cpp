#include "app/first_screen_fonts.h"

#include "store/files.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTextLayout>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace numerology {

namespace {

constexpr char header[] = "first-screen-fonts 1";
constexpr int maxFamilies = 8;
constexpr int maxFamilyChars = 128;
constexpr int maxPixelSize = 256;
constexpr qreal maxPointSize = 192;

bool showsText(const QQuickItem& item)
{
    return item.inherits("QQuickText") || item.inherits("QQuickTextInput") ||
           item.inherits("QQuickTextEdit");
}

bool hasScript(char32_t code)
{
    return QChar::script(code) > QChar::Script_Common;
}

/// Line breaks and tabs would break the file's lines; a lone surrogate is not a character.
bool keepable(char32_t code)
{
    return code >= 0x20 && code != 0x7f && code != 0x2028 && code != 0x2029 &&
           !QChar::isSurrogate(code) && code <= QChar::LastValidCodePoint;
}

/// The script a text's first strong character belongs to; Common when it has none.
int leadingScript(const QList<uint>& codes)
{
    for (const uint code : codes) {
        if (hasScript(code))
            return QChar::script(code);
    }
    return QChar::Script_Common;
}

struct Group
{
    QFont font;
    std::set<char32_t> codes;
};

using Groups = std::map<std::pair<QString, int>, Group>;

void collectFrom(const QQuickItem& item, Groups& groups)
{
    if (showsText(item)) {
        const QFont font = item.property("font").value<QFont>();
        const QList<uint> codes = item.property("text").toString().toUcs4();
        const QString fontKey = font.toString() + u'\t' + font.families().join(u',');
        Group& group = groups[{fontKey, leadingScript(codes)}];
        group.font = font;
        for (const uint code : codes) {
            if (keepable(code) && group.codes.size() < FirstScreenFonts::maxSampleChars)
                group.codes.insert(code);
        }
    }
    for (const QQuickItem* child : item.childItems())
        collectFrom(*child, groups);
}

/// Characters of other scripts first, then the text's own script, then the digits, spaces and
/// signs, which Qt shapes with the script before them, as they are in the texts themselves.
QString sampleText(const std::set<char32_t>& codes, int script)
{
    std::vector<char32_t> ordered(codes.begin(), codes.end());
    const auto rank = [script](char32_t code) {
        if (!hasScript(code))
            return 2;
        return QChar::script(code) == script ? 1 : 0;
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&rank](char32_t a, char32_t b) { return rank(a) < rank(b); });
    return QString::fromUcs4(ordered.data(), qsizetype(ordered.size()));
}

bool usableSize(const QFont& font)
{
    if (font.pixelSize() > 0)
        return font.pixelSize() <= maxPixelSize;
    return font.pointSizeF() > 0 && font.pointSizeF() <= maxPointSize;
}

/// The file's bytes, one past the cap at most; none when it is not a plain file, since a pipe put
/// in its place would hold the start up until something wrote to it.
std::optional<QByteArray> readCapped(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(FirstScreenFonts::maxFileBytes + 1);
}

} // namespace

bool FirstScreenFonts::Sample::operator==(const Sample& other) const
{
    return font == other.font && font.families() == other.font.families() && text == other.text;
}

FirstScreenFonts FirstScreenFonts::collect(const QQuickWindow& window)
{
    // Closed popups hold texts too, laid out when the screen is made; their items have no
    // parent item, like the window's own root.
    Groups groups;
    for (const QQuickItem* item : window.findChildren<QQuickItem*>()) {
        if (!item->parentItem())
            collectFrom(*item, groups);
    }
    FirstScreenFonts fonts;
    for (const auto& [key, group] : groups) {
        if (fonts.m_samples.size() == maxSamples)
            break;
        fonts.m_samples.append({group.font, sampleText(group.codes, key.second)});
    }
    return fonts;
}

FirstScreenFonts FirstScreenFonts::parse(const QByteArray& bytes)
{
    FirstScreenFonts fonts;
    const QList<QByteArray> lines = bytes.left(maxFileBytes).split('\n');
    if (lines.isEmpty() || lines.first() != header)
        return fonts;
    for (qsizetype i = 1; i < lines.size() && fonts.m_samples.size() < maxSamples; ++i) {
        const QStringList fields = QString::fromUtf8(lines[i]).split(u'\t');
        if (fields.size() != 3 || fields[2].size() > 2 * maxSampleChars)
            continue;
        QFont font;
        if (!font.fromString(fields[0]) || !usableSize(font))
            continue;
        const QStringList families = fields[1].split(u',', Qt::SkipEmptyParts);
        const bool familiesFit =
            !families.isEmpty() && families.size() <= maxFamilies &&
            std::all_of(families.cbegin(), families.cend(),
                        [](const QString& family) { return family.size() <= maxFamilyChars; });
        if (!familiesFit)
            continue;
        font.setFamilies(families);
        fonts.m_samples.append({font, fields[2]});
    }
    return fonts;
}

FirstScreenFonts FirstScreenFonts::load(const QString& path)
{
    const std::optional<QByteArray> bytes = readCapped(path);
    return !bytes || bytes->size() > maxFileBytes ? FirstScreenFonts() : parse(*bytes);
}

QByteArray FirstScreenFonts::serialize() const
{
    QByteArray bytes = QByteArray(header) + '\n';
    for (const Sample& sample : m_samples) {
        const QStringList families = sample.font.families();
        bytes += (sample.font.toString() + u'\t' +
                  (families.isEmpty() ? sample.font.family() : families.join(u',')) + u'\t' +
                  sample.text)
                     .toUtf8() +
                 '\n';
    }
    return bytes;
}

bool FirstScreenFonts::save(const QString& path) const
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = serialize();
    if (readCapped(path) == bytes)
        return true;
    return files::writeAtomically(path, bytes);
}

int FirstScreenFonts::warm(const std::function<bool()>& keepGoing) const
{
    int laidOut = 0;
    for (const Sample& sample : m_samples) {
        if (!keepGoing())
            break;
        // A text with no characters still asks its font for a line height.
        (void)QFontMetricsF(sample.font).height();
        if (!sample.text.isEmpty()) {
            QTextLayout layout(sample.text, sample.font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
        }
        ++laidOut;
    }
    return laidOut;
}

} // namespace numerology
