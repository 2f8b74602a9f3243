#include "engine/numerology.h"

#include <QRegularExpression>

#include <algorithm>
#include <map>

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
    int total = 0;
    for (QChar c : _letters(text))
        total += chaldeanValue(c);
    return total;
}

std::array<QList<QChar>, 10> chaldeanLetters()
{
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
    return n >= 1 && n <= 9 ? planetTable()[std::size_t(n - 1)] : QString();
}

NameLetterPlanets nameLetterPlanets(const QString& name)
{
    NameLetterPlanets out;
    std::map<int, int> counts;
    // Unicode white space separates words, so a no-break space typed in a name counts too.
    static const QRegularExpression space(u"\\s+"_s,
                                          QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = name.split(space, Qt::SkipEmptyParts);
    for (const QString& word : words) {
        WordPlanets w;
        w.word = word.toUpper();
        for (QChar c : _letters(word)) {
            const int n = chaldeanValue(c);
            ++counts[n];
            w.letters.push_back({c, n, numberPlanet(n)});
            w.total += n;
        }
        if (w.letters.empty())
            continue;
        w.root = _b(w.total);
        out.total += w.total;
        out.words.push_back(std::move(w));
    }
    for (const auto& [n, count] : counts)
        out.mix.push_back({n, numberPlanet(n), count});
    // Counts were gathered in ascending value order, so a stable sort keeps ties ascending.
    std::stable_sort(out.mix.begin(), out.mix.end(),
                     [](const PlanetMix& a, const PlanetMix& b) { return a.count > b.count; });
    out.root = out.total == 0 ? 0 : _b(out.total);
    if (out.root != 0)
        out.planet = numberPlanet(out.root);
    return out;
}

} // namespace numerology
