/*
 * Works out what a name and a birth date call for: karmic debts and lessons, remedies for missing
 * numbers, and lucky colours, planets and target numbers. The fixed texts sit in tables built on
 * first use, and the functions pick from them by number. Debts are looked for in raw totals from
 * sums.h, because a reduced number no longer shows what it passed through. Colours and planets
 * come from the meaning and vedic lookups.
 */
#include "engine/numerology.h"
#include "engine/sums.h"

namespace numerology {

using namespace Qt::Literals::StringLiterals;

namespace {

// The entry for number n stands at index n - 1, so the order of the rows is what ties a direction
// to its number.
const std::array<QString, 9>& directionTable()
{
    static const std::array<QString, 9> table{
        u"North (N)"_s,       u"South-West (SW)"_s, u"East (E)"_s,
        u"South-East (SE)"_s, u"Centre"_s,          u"North-West (NW)"_s,
        u"West (W)"_s,        u"North-East (NE)"_s, u"South (S)"_s,
    };
    return table;
}

// The keys must match the four numbers debtOf tests for; a debt without a row here would get an
// empty text.
const std::vector<std::pair<int, QString>>& debtTable()
{
    static const std::vector<std::pair<int, QString>> table{
        {13,
         u"Debt 13 to 4: laziness in a past cycle; success now demands focused, honest hard work."_s},
        {14,
         u"Debt 14 to 5: misused freedom; the lesson is moderation, discipline and adaptability."_s},
        {16,
         u"Debt 16 to 7: ego or illicit love in the past; humility and spiritual rebuilding are the path."_s},
        {19,
         u"Debt 19 to 1: misuse of power; learn independence WITHOUT selfishness — stand yet serve."_s},
    };
    return table;
}

const std::array<QString, 9>& lessonTable()
{
    static const std::array<QString, 9> table{
        u"Lesson 1: develop willpower, initiative and self-belief."_s,
        u"Lesson 2: learn cooperation, tact and patience with others."_s,
        u"Lesson 3: cultivate self-expression, creativity and optimism."_s,
        u"Lesson 4: build discipline, order and steady effort."_s,
        u"Lesson 5: embrace change, freedom and adaptability wisely."_s,
        u"Lesson 6: accept responsibility, family duty and service."_s,
        u"Lesson 7: seek knowledge, faith and inner depth."_s,
        u"Lesson 8: master money, ambition and practical judgement."_s,
        u"Lesson 9: grow compassion, tolerance and the giving spirit."_s,
    };
    return table;
}

/// The karmic debt met while reducing a raw total, or 0 when the reduction passes none.
int debtOf(qint64 total)
{
    quint64 e = total < 0 ? quint64(0) - quint64(total) : quint64(total);
    while (e > 9) {
        // The raw total itself is tested first, then each digit sum: 76 leads to 13 and returns
        // it, while 99 goes through 18 to 9 and returns 0. No total can pass two debts, since the
        // digits of these four add up to 10 at most.
        if (e == 13 || e == 14 || e == 16 || e == 19)
            return int(e);
        quint64 sum = 0;
        for (; e > 0; e /= 10)
            sum += e % 10;
        e = sum;
    }
    return 0;
}

QString debtText(int debt)
{
    for (const auto& [num, text] : debtTable()) {
        if (num == debt)
            return text;
    }
    return {};
}

} // namespace

QStringList karmicTexts()
{
    // These labels repeat the ones karmic gives its sources, so a label changed there must be
    // changed here to stay in the list of translatable texts.
    QStringList out{u"Life Path"_s, u"Expression"_s, u"Soul Urge"_s, u"Birthday"_s};
    for (const auto& [num, text] : debtTable())
        out.append(text);
    for (const QString& text : lessonTable())
        out.append(text);
    return out;
}

QString direction(int n)
{
    return n >= 1 && n <= 9 ? directionTable()[std::size_t(n - 1)] : QString();
}

std::vector<RemedyEntry> loshuRemedies(const std::vector<int>& missing)
{
    std::vector<RemedyEntry> out;
    out.reserve(missing.size());
    for (int n : missing) {
        // The lookup reduces n to its root, so it fails only for 0, which is left out of the
        // result.
        const VedicRow* v = vedic(n);
        if (!v)
            continue;
        const MeaningRow* m = meaning(n);
        out.push_back({n, m ? m->color : QString(), v->gem, v->metal, v->planet, v->mantra,
                       v->deity, direction(n)});
    }
    return out;
}

Karmic karmic(const QString& name, const QDate& dob)
{
    const detail::DateDigits digits = detail::dateDigits(dob);
    const detail::LetterSums sums = detail::letterSums(name);
    // The order matters: when two sources meet the same debt, the first one listed gives its
    // label. With an expression total of 76 and a birthday on the 13th, debt 13 is reported once,
    // under "Expression".
    const std::pair<QString, qint64> sources[] = {
        {u"Life Path"_s, digits.sum},
        {u"Expression"_s, sums.all},
        {u"Soul Urge"_s, sums.vowels},
        {u"Birthday"_s, digits.date.day},
    };
    Karmic out;
    for (const auto& [label, total] : sources) {
        const int debt = debtOf(total);
        if (debt == 0)
            continue;
        const bool seen = std::any_of(out.debts.begin(), out.debts.end(),
                                      [debt](const KarmicDebt& d) { return d.num == debt; });
        if (seen)
            continue;
        if (out.debts.empty())
            out.debts.reserve(std::size(sources));
        out.debts.push_back({debt, label, debtText(debt)});
    }

    // The mask 0x3FE keeps bits 1 to 9, so the count is the number of different letter values
    // present in the name.
    const int carried = __builtin_popcount(sums.carried & 0x3FEu);
    if (carried < 9)
        out.lessons.reserve(std::size_t(9 - carried));
    // "Kit" has the values 2, 9 and 2, so it gets the seven lessons other than 2 and 9. A name
    // without letters gets all nine.
    for (int n = 1; n <= 9; ++n) {
        if (!detail::hasBit(sums.carried, n))
            out.lessons.push_back({n, lessonTable()[std::size_t(n - 1)]});
    }
    return out;
}

Lucky lucky(qint64 n)
{
    Lucky out;
    // A master number has its own colour and day here, while the vedic row below is that of its
    // root: 11 uses meaning row 11 but vedic row 2.
    if (const MeaningRow* m = meaning(n)) {
        out.color = m->color;
        out.day = m->day;
    }
    out.vedic = vedic(n);
    return out;
}

LuckyTargets luckyTargets(const QDate& dob)
{
    LuckyTargets out;
    const detail::DateDigits digits = detail::dateDigits(dob);
    out.moolank = reduceNum(digits.date.day);
    out.bhagyank = reduceNum(digits.sum, false);
    // Joining the masks drops numbers friendly to both, and maskNumbers returns the rest in
    // ascending order. These targets are compared with fully reduced totals in
    // spellingSuggestions.
    out.targets =
        detail::maskNumbers(detail::friendlyMask(out.moolank) | detail::friendlyMask(out.bhagyank));
    // The day number may be a master, so it is reduced again and the colour and planet both come
    // from a single-digit row.
    const int b = detail::baseRoot(out.moolank);
    if (const MeaningRow* m = meaning(b))
        out.color = m->color;
    if (const VedicRow* v = vedic(b))
        out.planet = v->planet;
    return out;
}

} // namespace numerology
