/*
 * Gives letters their Chaldean values and breaks a name down by word, letter and planet. One table
 * of letter groups feeds the ordered list, the lookup by letter and the grouping by value, so a
 * value is changed in one place. For the breakdown a name is split on white space, each word is
 * upper-cased, and its A to Z letters are looked up, totalled and counted by value. The counts
 * then become the mix, most frequent first.
 */
#include "engine/numerology.h"
#include "engine/sums.h"

#include <QRegularExpression>

#include <algorithm>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

namespace {

const std::array<QString, 9>& planetTable()
{
    static const std::array<QString, 9> table{
        u"Sun"_s,   u"Moon"_s, u"Jupiter"_s, u"Rahu"_s, u"Mercury"_s,
        u"Venus"_s, u"Ketu"_s, u"Saturn"_s,  u"Mars"_s,
    };
    return table;
}

} // namespace

const std::vector<std::pair<QChar, int>>& chaldeanValues()
{
    static const std::vector<std::pair<QChar, int>> table = [] {
        // The groups hold each of the 26 letters once, and none has the value 9. Only A to Z may
        // appear here, because chaldeanValue() uses the distance from A as an unchecked index.
        const std::pair<int, const char*> groups[] = {{1, "AIJQY"}, {2, "BKR"},  {3, "CGLS"},
                                                      {4, "DMT"},   {5, "EHNX"}, {6, "UVW"},
                                                      {7, "OZ"},    {8, "FP"}};
        std::vector<std::pair<QChar, int>> t;
        for (const auto& [value, letters] : groups) {
            for (const char* p = letters; *p; ++p)
                t.emplace_back(QChar::fromLatin1(*p), value);
        }
        return t;
    }();
    return table;
}

// Lower-case letters give 0 like any other character outside A to Z, so callers upper-case first.
int chaldeanValue(QChar letter)
{
    static const std::array<int, 26> byLetter = [] {
        std::array<int, 26> a{};
        for (const auto& [letter, value] : chaldeanValues())
            a[std::size_t(letter.unicode() - u'A')] = value;
        return a;
    }();
    if (letter < u'A' || letter > u'Z')
        return 0;
    return byLetter[std::size_t(letter.unicode() - u'A')];
}

int chaldeanTotal(const QString& text)
{
    return detail::letterSums(text).chaldean;
}

std::array<QList<QChar>, 10> chaldeanLetters()
{
    // The list is indexed by value, so entries 0 and 9 stay empty.
    std::array<QList<QChar>, 10> out;
    for (const auto& [letter, value] : chaldeanValues())
        out[std::size_t(value)].append(letter);
    return out;
}

int chaldeanName(const QString& name)
{
    return reduceNum(chaldeanTotal(name), false);
}

QString numberPlanet(int n)
{
    // The table starts at 1: n = 1 reads entry 0, Sun, and n = 9 reads entry 8, Mars. Other
    // numbers, 0 included, have no planet and give a null string.
    return n >= 1 && n <= 9 ? planetTable()[std::size_t(n - 1)] : QString();
}

namespace detail {

// This has to agree with the expression nameWords() uses for names with surrogates, or the same
// space would part words in one name and not in another.
bool isNameSpace(char16_t c)
{
    // What "\s" matches with Unicode properties: separators, tabs, line and page breaks.
    if (c < 0x80)
        return c == u' ' || (c >= 0x09 && c <= 0x0D);
    switch (c) {
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x180E:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        // The zero-width space U+200B lies just past this range and does not part words.
        return c >= 0x2000 && c <= 0x200A;
    }
}

} // namespace detail

namespace {

// The words of a name, as spans of it.
std::vector<QStringView> nameWords(const QString& name, QStringList& split)
{
    // The spans point into name, or into split when the expression is used, so both must outlive
    // the result unchanged.
    std::vector<QStringView> words;
    // A lone surrogate is not valid text, which the expression matcher judges its own way.
    const bool plain =
        std::none_of(name.begin(), name.end(), [](QChar c) { return c.isSurrogate(); });
    // Valid surrogate pairs, such as an emoji's, take this path too.
    if (!plain) {
        static const QRegularExpression space(u"\\s+"_s,
                                              QRegularExpression::UseUnicodePropertiesOption);
        split = name.split(space, Qt::SkipEmptyParts);
        words.assign(split.begin(), split.end());
        return words;
    }
    const qsizetype n = name.size();
    qsizetype i = 0;
    // Each round skips a run of spaces and then takes a run of other characters: "Blue  Sky "
    // gives the spans 0 to 4 and 6 to 9. The trailing space leaves i equal to start, so no empty
    // word is added.
    while (i < n) {
        while (i < n && detail::isNameSpace(name[i].unicode()))
            ++i;
        const qsizetype start = i;
        while (i < n && !detail::isNameSpace(name[i].unicode()))
            ++i;
        if (i > start)
            words.push_back(QStringView(name).sliced(start, i - start));
    }
    return words;
}

QString upperWord(QStringView word)
{
    const bool ascii =
        std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Full upper-casing can lengthen a word: "ß" becomes "SS" and then counts as two letters of
    // value 3.
    if (!ascii)
        return word.toString().toUpper();
    // ASCII letters map one to one, so the length is known ahead; the loop must write every
    // position, as the buffer starts uninitialised.
    QString out(word.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (QChar c : word) {
        const char16_t u = c.unicode();
        *to++ = QChar(u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u);
    }
    return out;
}

} // namespace

// "Blue Sky" gives 2 + 3 + 6 + 5 = 16 and 3 + 2 + 1 = 6, a total of 22. The values 2 and 3 occur
// twice and 1, 5 and 6 once, so the mix runs 2, 3, 1, 5, 6.
NameLetterPlanets nameLetterPlanets(const QString& name)
{
    NameLetterPlanets out;
    std::array<int, 10> counts{};
    // Unicode white space separates words, so a no-break space typed in a name counts too.
    QStringList split;
    const std::vector<QStringView> words = nameWords(name, split);
    out.words.reserve(words.size());
    for (const QStringView word : words) {
        WordPlanets w;
        w.word = upperWord(word);
        const auto latin = std::count_if(w.word.begin(), w.word.end(),
                                         [](QChar c) { return c >= u'A' && c <= u'Z'; });
        // A word without Latin letters, such as "42" or one wholly in another script, is left out
        // of the result and adds nothing to the total.
        if (latin == 0)
            continue;
        w.letters.reserve(std::size_t(latin));
        for (QChar c : std::as_const(w.word)) {
            if (c < u'A' || c > u'Z')
                continue;
            const int n = chaldeanValue(c);
            ++counts[std::size_t(n)];
            w.letters.push_back({c, n, numberPlanet(n)});
            w.total += n;
        }
        w.root = detail::baseRoot(w.total);
        // The total is read before the word is moved into the list, after which w must not be
        // used.
        out.total += w.total;
        out.words.push_back(std::move(w));
    }
    out.mix.reserve(
        std::size_t(std::count_if(counts.begin(), counts.end(), [](int c) { return c > 0; })));
    for (int n = 0; n <= 9; ++n) {
        if (counts[std::size_t(n)] > 0)
            out.mix.push_back({n, numberPlanet(n), counts[std::size_t(n)]});
    }
    // Counts were gathered in ascending value order, so a stable sort keeps ties ascending; an
    // insertion sort is stable and needs no buffer for these few planets.
    for (std::size_t i = 1; i < out.mix.size(); ++i) {
        // The strict comparison swaps only past a smaller count; with <= equal counts would change
        // places.
        for (std::size_t j = i; j > 0 && out.mix[j - 1].count < out.mix[j].count; --j)
            std::swap(out.mix[j - 1], out.mix[j]);
    }
    // Every counted letter is worth at least 1, so the total is 0 only when no word was kept, and
    // the planet then stays unset.
    out.root = out.total == 0 ? 0 : detail::baseRoot(out.total);
    if (out.root != 0)
        out.planet = numberPlanet(out.root);
    return out;
}

} // namespace numerology
