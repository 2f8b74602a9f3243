/*
 * Turns dates and names into single numbers by adding up digits or letter values and reducing the
 * total to one digit, or to 11, 22 or 33 where masters are kept. Name numbers go through
 * pythagoreanSum to detail::letterSums, which gathers its sums in one pass with a letter table
 * built on first use. Date numbers start from the day or from the sum of the date's digits, and
 * reduceNum is the last step for both.
 */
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
    if (!keepMaster)
        return detail::baseRoot(n);
    quint64 r = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    // The master test runs before each round of summing, so 29 becomes 11 and stays, while 48
    // becomes 12 and then 3. The sign is already gone, so -29 also gives 11.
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
    return detail::baseRoot(n);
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
        // Accented letters that are still outside A-Z after upper-casing, such as "É", are
        // dropped, not turned into plain ones.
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

struct LetterValue
{
    /// 0 for anything but a letter A-Z or a-z.
    std::uint8_t pyth = 0, chaldean = 0;
    bool vowel = false;
};

// ASCII code units to the values of the letter they upper-case to, from the one Chaldean
// table in chaldeanValues().
const std::array<LetterValue, 128>& asciiLetterValues()
{
    static const std::array<LetterValue, 128> table = [] {
        std::array<LetterValue, 128> a{};
        // The keys must be capitals, since each small letter's slot lies 32 places further on in a
        // table of 128.
        for (const auto& [letter, value] : chaldeanValues()) {
            const char16_t upper = letter.unicode();
            const LetterValue v{std::uint8_t(_pyth(letter)), std::uint8_t(value), isVowel(letter)};
            a[upper] = v;
            a[upper + (u'a' - u'A')] = v;
        }
        return a;
    }();
    return table;
}

void addLetter(LetterSums& sums, const LetterValue& v)
{
    sums.all += v.pyth;
    (v.vowel ? sums.vowels : sums.consonants) += v.pyth;
    sums.chaldean += v.chaldean;
    sums.carried |= std::uint16_t(1u << v.pyth);
}

} // namespace

LetterSums letterSums(const QString& text)
{
    const auto& values = asciiLetterValues();
    LetterSums sums;
    // Plain ASCII upper-cases letter by letter; anything else takes full Unicode upper-casing,
    // where "ß" becomes "SS" and a dotless "ı" becomes "I".
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c >= 0x80) {
            // The ASCII letters before this character are already added and the whole text is read
            // again, so the sums must start over.
            sums = LetterSums();
            for (const QChar u : text.toUpper()) {
                if (u >= u'A' && u <= u'Z')
                    addLetter(sums, values[u.unicode()]);
            }
            return sums;
        }
        // Adding a non-letter would set bit 0 of carried, which stands for no letter value.
        if (values[c].pyth != 0)
            addLetter(sums, values[c]);
    }
    return sums;
}

} // namespace detail

int lifePath(const QDate& dob)
{
    // The digits of 15 August 1990 add up to 33, which gives 6 because masters are not kept here.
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
    // Both parts are reduced before they are added: a life path of 6 and an expression of 8 give
    // 14 and then 5.
    return reduceNum(lifePath(dob) + expressionNumber(name));
}

} // namespace numerology
