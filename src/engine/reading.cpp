#include "engine/numerology.h"
#include "engine/sums.h"

namespace numerology {

using namespace Qt::Literals::StringLiterals;

FullReading fullReading(const QString& name, const QDate& dob, int currentYear)
{
    // The name's letters and the date's digits are read once for all the numbers.
    const detail::LetterSums sums = detail::letterSums(name);
    const detail::DateDigits digits = detail::dateDigits(dob);
    const int life = reduceNum(digits.sum, false);
    const int expression = reduceNum(sums.all);
    return {life,
            reduceNum(digits.date.day),
            expression,
            reduceNum(sums.vowels),
            reduceNum(sums.consonants),
            reduceNum(sums.chaldean, false),
            reduceNum(life + expression),
            personalYear(dob, currentYear),
            currentYear};
}

FullReading fullReading(const QString& name, const QDate& dob)
{
    return fullReading(name, dob, QDate::currentDate().year());
}

QString readingText(const QString& name, const QDate& dob, const QString& appPageUrl,
                    const Translate& t)
{
    const detail::LetterSums sums = detail::letterSums(name);
    const detail::DateDigits digits = detail::dateDigits(dob);
    const int lifePathNumber = reduceNum(digits.sum, false);
    const VedicRow* v = vedic(lifePathNumber);
    const MeaningRow* m = meaning(lifePathNumber);
    const DigitCounts counts = detail::gridCounts(digits).counts;

    QString out;
    out.reserve(512);
    const auto add = [&](const QString& label, const auto& value) {
        out += t(label);
        out += u": "_s;
        out += value;
    };
    const auto addNumber = [&](const QString& label, int n) { add(label, QString::number(n)); };
    const auto dot = [&] { out += u"  ·  "_s; };

    out += t(u"Numerology reading"_s);
    out += u" — "_s;
    out += name;
    out += u" ("_s;
    out += _dmy(dob);
    out += u")\n"_s;
    addNumber(u"Life Path (Bhagyank)"_s, lifePathNumber);
    dot();
    addNumber(u"Driver (Mulank)"_s, reduceNum(digits.date.day));
    out += u'\n';
    addNumber(u"Expression (Destiny)"_s, reduceNum(sums.all));
    dot();
    addNumber(u"Soul Urge (Heart's Desire)"_s, reduceNum(sums.vowels));
    out += u'\n';
    addNumber(u"Personality"_s, reduceNum(sums.consonants));
    dot();
    addNumber(u"Chaldean name number"_s, reduceNum(sums.chaldean, false));
    out += u'\n';
    add(u"Ruling planet"_s, v ? t(v->planet) : QString());
    dot();
    add(u"Lucky colour"_s, m ? t(m->color) : QString());
    out += u'\n';
    addNumber(u"Triangulum apex"_s, detail::triangleApex(digits));
    dot();
    // The numbers 1..9 the Lo Shu grid lacks, or a dash when none is missing.
    QString missing;
    for (int n = 1; n <= 9; ++n) {
        if (counts[std::size_t(n)] != 0)
            continue;
        if (!missing.isEmpty())
            missing += u", "_s;
        missing += QString::number(n);
    }
    add(u"Missing in Lo Shu"_s, missing.isEmpty() ? u"—"_s : missing);
    out += u"\n\n"_s;
    out += t(u"Made with TAVI Numerology"_s);
    out += u": "_s;
    out += appPageUrl;
    return out;
}

} // namespace numerology
