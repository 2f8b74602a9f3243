#include "engine/numerology.h"
#include "engine/sums.h"

#include <cstdlib>

namespace numerology {

QString identityTranslate(const QString& text)
{
    return text;
}

int reduceNum(qint64 n, bool keepMaster)
{
    // Unsigned so that the most negative value still has an absolute value.
    quint64 r = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    // Summing digits keeps the value modulo 9, so without masters the root is known at once.
    if (!keepMaster)
        return r == 0 ? 0 : int((r - 1) % 9 + 1);
    while (r > 9) {
        if (keepMaster && (r == 11 || r == 22 || r == 33))
            break;
        quint64 sum = 0;
        for (; r > 0; r /= 10)
            sum += r % 10;
        r = sum;
    }
    return int(r);
}

int _b(qint64 n)
{
    return reduceNum(n, false);
}

int digitSum(const QString& text)
{
    int sum = 0;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            sum += c.unicode() - u'0';
    }
    return sum;
}

int _sumDigits(const QString& digits)
{
    return digitSum(digits);
}

QString _letters(const QString& text)
{
    // Full Unicode upper-casing first: "ß" becomes "SS", a dotless "ı" becomes "I".
    const QString upper = text.toUpper();
    QString out;
    out.reserve(upper.size());
    for (QChar c : upper) {
        if (c >= u'A' && c <= u'Z')
            out.append(c);
    }
    return out;
}

int _pyth(QChar letter)
{
    if (letter < u'A' || letter > u'Z')
        return 0;
    return (letter.unicode() - u'A') % 9 + 1;
}

bool isVowel(QChar letter)
{
    switch (letter.unicode()) {
    case u'A':
    case u'E':
    case u'I':
    case u'O':
    case u'U':
        return true;
    default:
        return false;
    }
}

namespace detail {

namespace {

// Upper-case letters A-Z to their Chaldean values, from the one table in chaldeanValues().
const std::array<std::uint8_t, 26>& chaldeanByLetter()
{
    static const std::array<std::uint8_t, 26> table = [] {
        std::array<std::uint8_t, 26> a{};
        for (const auto& [letter, value] : chaldeanValues())
            a[std::size_t(letter.unicode() - u'A')] = std::uint8_t(value);
        return a;
    }();
    return table;
}

void addLetter(LetterSums& sums, char16_t c, const std::array<std::uint8_t, 26>& chaldean)
{
    const int pyth = (c - u'A') % 9 + 1;
    sums.all += pyth;
    if (isVowel(QChar(c)))
        sums.vowels += pyth;
    else
        sums.consonants += pyth;
    sums.chaldean += chaldean[std::size_t(c - u'A')];
    sums.carried |= std::uint16_t(1u << pyth);
}

} // namespace

LetterSums letterSums(const QString& text)
{
    const auto& chaldean = chaldeanByLetter();
    LetterSums sums;
    // Plain ASCII upper-cases letter by letter; anything else takes full Unicode upper-casing,
    // where "ß" becomes "SS" and a dotless "ı" becomes "I".
    for (const QChar qc : text) {
        char16_t c = qc.unicode();
        if (c >= 0x80) {
            sums = LetterSums();
            for (const QChar u : text.toUpper()) {
                if (u >= u'A' && u <= u'Z')
                    addLetter(sums, u.unicode(), chaldean);
            }
            return sums;
        }
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        if (c >= u'A' && c <= u'Z')
            addLetter(sums, c, chaldean);
    }
    return sums;
}

} // namespace detail

int lifePath(const QDate& dob)
{
    return reduceNum(detail::dateDigits(dob).sum, false);
}

int conductor(const QDate& dob)
{
    return lifePath(dob);
}

int birthdayNumber(const QDate& dob)
{
    return reduceNum(dob.day());
}

int driver(const QDate& dob)
{
    return birthdayNumber(dob);
}

qint64 pythagoreanSum(const QString& name, LetterSet set)
{
    const detail::LetterSums sums = detail::letterSums(name);
    switch (set) {
    case LetterSet::Vowels:
        return sums.vowels;
    case LetterSet::Consonants:
        return sums.consonants;
    case LetterSet::All:
        break;
    }
    return sums.all;
}

int expressionNumber(const QString& name)
{
    return reduceNum(pythagoreanSum(name, LetterSet::All));
}

int soulUrge(const QString& name)
{
    return reduceNum(pythagoreanSum(name, LetterSet::Vowels));
}

int personality(const QString& name)
{
    return reduceNum(pythagoreanSum(name, LetterSet::Consonants));
}

int maturityNumber(const QString& name, const QDate& dob)
{
    return reduceNum(lifePath(dob) + expressionNumber(name));
}

} // namespace numerology
