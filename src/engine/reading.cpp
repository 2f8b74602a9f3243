/*
 * Computes the core numbers of a person, once as a struct and once as a shareable text. Both paths
 * first sum the name's letters and the date's digits, then reduce those sums. The text is gathered
 * as views in the order it reads and copied into one string at the end, so every string it views
 * must stay alive until then.
 */
#include "engine/numerology.h"
#include "engine/sums.h"

#include <algorithm>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

FullReading fullReading(const QString& name, const QDate& dob, int currentYear)
{
    // The name's letters and the date's digits are read once for all the numbers.
    const detail::LetterSums sums = detail::letterSums(name);
    const detail::DateDigits digits = detail::dateDigits(dob);
    // The life path does not stop at masters, so a digit sum of 33 becomes 6, while the expression
    // below may stay 11, 22 or 33.
    const int life = reduceNum(digits.sum, false);
    const int expression = reduceNum(sums.all);
    // The values follow the member order of FullReading. All are int, so two swapped lines would
    // still compile. Maturity reduces the sum of two reduced numbers: life 9 and expression 22
    // give 31, then 4.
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

namespace {

// Pieces of a text gathered as views, then copied into one string of the right size.
class TextPieces
{
public:
    // Keeps only pointer and length, so a temporary string passed here would dangle by the time
    // join() reads it.
    void add(QStringView piece)
    {
        Q_ASSERT(count < parts.size());
        parts[count++] = {piece.data(), piece.size()};
    }

    /// The number in decimal, padded with zeros to width.
    void addNumber(qint64 n, int width = 0)
    {
        // A qint64 needs at most 19 digits and a sign. Width does not count the sign, so it must
        // stay at 23 or below to fit.
        std::array<char16_t, 24> reversed;
        std::size_t size = 0;
        // Unsigned so that the most negative value still has an absolute value.
        quint64 r = n < 0 ? quint64(0) - quint64(n) : quint64(n);
        // Digits come out lowest first and are turned round below: 5 with width 2 is stored as 5,
        // 0 and read as "05". The loop runs at least once, so 0 still gives one digit.
        do {
            reversed[size++] = char16_t(u'0' + r % 10);
            r /= 10;
        } while (r > 0);
        while (size < std::size_t(width))
            reversed[size++] = u'0';
        if (n < 0)
            reversed[size++] = u'-';
        Q_ASSERT(used + size <= pool.size());
        char16_t* start = pool.data() + used;
        for (std::size_t i = 0; i < size; ++i)
            start[i] = reversed[size - 1 - i];
        used += size;
        add(QStringView(start, qsizetype(size)));
    }

    QString join() const
    {
        qsizetype total = 0;
        for (std::size_t i = 0; i < count; ++i)
            total += parts[i].size;
        // The string starts with undefined content, so the copy loop must write exactly the total
        // counted above.
        QString out(total, Qt::Uninitialized);
        QChar* to = out.data();
        for (std::size_t i = 0; i < count; ++i) {
            std::copy_n(parts[i].data, parts[i].size, to);
            to += parts[i].size;
        }
        return out;
    }

private:
    // Left uninitialised: only the first count are ever read.
    struct Piece
    {
        const QChar* data;
        qsizetype size;
    };
    // Fixed capacity, checked only by the assertion in add(). readingText needs at most 69 pieces,
    // counting nine missing numbers and their commas.
    std::array<Piece, 96> parts;
    std::size_t count = 0;
    // Number pieces point into this array, which never moves or grows while the object lives. A
    // copied object's pieces would still point into the original's pool.
    std::array<char16_t, 192> pool;
    std::size_t used = 0;
};

} // namespace

QString readingText(const QString& name, const QDate& dob, const QString& appPageUrl,
                    const Translate& t)
{
    const detail::LetterSums sums = detail::letterSums(name);
    const detail::DateDigits digits = detail::dateDigits(dob);
    const int lifePathNumber = reduceNum(digits.sum, false);
    const VedicRow* v = vedic(lifePathNumber);
    const MeaningRow* m = meaning(lifePathNumber);
    const DigitCounts counts = detail::gridCounts(digits).counts;

    // Every translated text is held here while the pieces point into it.
    const QString title = t(u"Numerology reading"_s);
    // The order matters: the label() and number() calls below pick these by index.
    const std::array<QString, 10> labels{
        t(u"Life Path (Bhagyank)"_s), t(u"Driver (Mulank)"_s),
        t(u"Expression (Destiny)"_s), t(u"Soul Urge (Heart's Desire)"_s),
        t(u"Personality"_s),          t(u"Chaldean name number"_s),
        t(u"Ruling planet"_s),        t(u"Lucky colour"_s),
        t(u"Triangulum apex"_s),      t(u"Missing in Lo Shu"_s),
    };
    // Without a row the planet or colour stays empty, and its label is printed with nothing after
    // it.
    const QString planet = v ? t(v->planet) : QString();
    const QString colour = m ? t(m->color) : QString();
    const QString madeWith = t(u"Made with TAVI Numerology"_s);

    TextPieces text;
    const auto label = [&](std::size_t i) {
        text.add(labels[i]);
        text.add(u": ");
    };
    const auto number = [&](std::size_t i, int n) {
        label(i);
        text.addNumber(n);
    };
    const auto dot = [&] { text.add(u"  ·  "); };

    text.add(title);
    text.add(u" — ");
    text.add(name);
    text.add(u" (");
    text.addNumber(digits.date.day, 2);
    text.add(u"-");
    text.addNumber(digits.date.month, 2);
    text.add(u"-");
    text.addNumber(digits.date.year);
    text.add(u")\n");
    number(0, lifePathNumber);
    dot();
    number(1, reduceNum(digits.date.day));
    text.add(u"\n");
    number(2, reduceNum(sums.all));
    dot();
    number(3, reduceNum(sums.vowels));
    text.add(u"\n");
    number(4, reduceNum(sums.consonants));
    dot();
    number(5, reduceNum(sums.chaldean, false));
    text.add(u"\n");
    label(6);
    text.add(planet);
    dot();
    label(7);
    text.add(colour);
    text.add(u"\n");
    number(8, detail::triangleApex(digits));
    dot();
    label(9);
    // The numbers 1..9 the Lo Shu grid lacks, or a dash when none is missing.
    bool anyMissing = false;
    // Starts at 1 because index 0 of the counts is always 0 and would be listed as missing.
    for (int n = 1; n <= 9; ++n) {
        if (counts[std::size_t(n)] != 0)
            continue;
        // The separator goes before each number but the first, so missing 2 and 7 reads "2, 7"
        // with no trailing comma.
        if (anyMissing)
            text.add(u", ");
        text.addNumber(n);
        anyMissing = true;
    }
    if (!anyMissing)
        text.add(u"—");
    text.add(u"\n\n");
    text.add(madeWith);
    text.add(u": ");
    text.add(appPageUrl);
    return text.join();
}

} // namespace numerology
