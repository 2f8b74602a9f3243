#include "engine/numerology.h"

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

int lifePath(const QDate& dob)
{
    return reduceNum(_sumDigits(_ddmmyyyy(dob)), false);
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
    qint64 sum = 0;
    for (QChar c : _letters(name)) {
        if (set == LetterSet::Vowels && !isVowel(c))
            continue;
        if (set == LetterSet::Consonants && isVowel(c))
            continue;
        sum += _pyth(c);
    }
    return sum;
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
