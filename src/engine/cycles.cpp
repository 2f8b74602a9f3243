/*
 * Works out the numbers and short texts for a person's year, month and day, and for four long
 * stages of life. The year number feeds the month number and that feeds the day number, each
 * folded by baseRoot before the next part is added. monthForecast runs this chain for twelve
 * months and for today, while pinnaclesChallenges combines the parts of the birth date directly.
 * The texts sit in function-local static tables, built on first use and only read afterwards.
 */
#include "engine/numerology.h"
#include "engine/sums.h"

#include <cstdlib>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

namespace {

// Entry 0 belongs to number 1, so callers subtract one and must check the range first.
const std::array<QString, 9>& cycleTable()
{
    static const std::array<QString, 9> table{
        u"Initiate — start things, take the lead."_s,
        u"Cooperate — patience, partnerships, details."_s,
        u"Express — social, creative, communicate."_s,
        u"Work — organise, build, stay disciplined."_s,
        u"Change — travel, variety, stay flexible."_s,
        u"Home — family, responsibility, service."_s,
        u"Reflect — rest, study, go inward."_s,
        u"Achieve — money, career, push results."_s,
        u"Complete — finish, release, give."_s,
    };
    return table;
}

// Stored as pairs and searched by key, because the keys jump from 9 to 11, 22 and 33 and cannot
// serve as array positions.
const std::vector<std::pair<int, QString>>& pinnacleTable()
{
    static const std::vector<std::pair<int, QString>> table{
        {1, u"Independence & new beginnings — lead, initiate, stand on your own."_s},
        {2, u"Relationships & patience — cooperate, build trust, develop sensitivity."_s},
        {3, u"Creativity & expression — communicate, create, enjoy social life."_s},
        {4, u"Work & foundations — build systems, discipline, tangible security."_s},
        {5, u"Change & freedom — travel, variety, adapt and expand."_s},
        {6, u"Home & responsibility — family, service, love and duty."_s},
        {7, u"Inner growth & mastery — study, depth, spirituality, expertise."_s},
        {8, u"Power & achievement — career, money, authority, big results."_s},
        {9, u"Completion & service — give widely, release, humanitarian reach."_s},
        {11, u"Inspiration (Master 11) — intuition, spiritual leadership."_s},
        {22, u"Master building (22) — turn big visions into lasting reality."_s},
        {33, u"Master teaching (33) — service and healing at scale."_s},
    };
    return table;
}

// Indexed by the challenge number itself, with no shift: a challenge is a difference, so 0 is a
// real value with its own text.
const std::array<QString, 9>& challengeTable()
{
    static const std::array<QString, 9> table{
        u"No specific challenge — all-round balance; use your free will."_s,
        u"Self-doubt & domination — find confidence without controlling others."_s,
        u"Over-sensitivity — do not lose yourself pleasing others; decide."_s,
        u"Scattered expression — focus creativity; overcome shyness/criticism."_s,
        u"Disorder & laziness — build discipline, structure and follow-through."_s,
        u"Restlessness & excess — avoid impulsiveness and over-indulgence."_s,
        u"Over-responsibility — serve without martyrdom; healthy boundaries."_s,
        u"Isolation & doubt — trust, open up, blend faith with reason."_s,
        u"Money & power tests — ethical use of resources; avoid greed."_s,
    };
    return table;
}

const std::array<QString, 9>& yearThemeTable()
{
    static const std::array<QString, 9> table{
        u"A fresh start. Plant seeds, launch, take initiative — this year sets the next 9."_s,
        u"Patience and partnership. Build relationships, cooperate, let things develop slowly."_s,
        u"Expression and joy. Create, socialise, communicate — a lighter, more visible year."_s,
        u"Hard work and foundations. Get organised, build systems, stay disciplined."_s,
        u"Change and freedom. Expect movement, travel and new experiences — stay adaptable."_s,
        u"Home and responsibility. Family, service, relationships and duty come to the fore."_s,
        u"Reflection and depth. Study, rest, go inward — a year for wisdom over hustle."_s,
        u"Power and reward. Money, career and achievement — push for tangible results."_s,
        u"Completion and release. Finish, forgive and let go to make room for a new cycle."_s,
    };
    return table;
}

} // namespace

QString yearTheme(int personalYear)
{
    // A personal year may be a number above 9, so it is folded before the lookup. Only the lower
    // bound is tested here; the code relies on baseRoot returning at most 9.
    const int n = detail::baseRoot(personalYear);
    return n >= 1 ? yearThemeTable()[std::size_t(n - 1)] : QString();
}

QString cycleNote(int n)
{
    return n >= 1 && n <= 9 ? cycleTable()[std::size_t(n - 1)] : QString();
}

QString monthAbbreviation(int month)
{
    static const std::array<QString, 12> names{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s,
                                               u"May"_s, u"Jun"_s, u"Jul"_s, u"Aug"_s,
                                               u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    return month >= 1 && month <= 12 ? names[std::size_t(month - 1)] : QString();
}

QString pinnacleTheme(int n)
{
    for (const auto& [key, theme] : pinnacleTable()) {
        if (key == n)
            return theme;
    }
    return {};
}

QString challengeTheme(int n)
{
    return n >= 0 && n <= 8 ? challengeTable()[std::size_t(n)] : QString();
}

namespace {

int personalYearOf(const detail::Ymd& dob, qint64 year)
{
    // Day, month and year are reduced one by one and their sum is reduced again. Adding the raw
    // values first could lose an 11 or 22 that reduceNum keeps in its default mode.
    return reduceNum(reduceNum(dob.day) + reduceNum(dob.month) + reduceNum(year));
}

// Writes n in decimal at to, returning the end.
char16_t* writeNumber(char16_t* to, int n)
{
    // Unsigned so that the most negative value still has an absolute value.
    unsigned r = n < 0 ? 0u - unsigned(n) : unsigned(n);
    if (n < 0)
        *to++ = u'-';
    // Ten digits are the most a 32-bit value needs, so twelve places are enough.
    char16_t reversed[12];
    int size = 0;
    // Digits come out lowest first and are written back in reverse: 305 is stored as 5, 0, 3. The
    // test sits at the end of the loop so that 0 still yields one digit.
    do {
        reversed[size++] = char16_t(u'0' + r % 10);
        r /= 10;
    } while (r > 0);
    while (size > 0)
        *to++ = reversed[--size];
    return to;
}

// "from-to", or "from+" for the last stage.
QString ageText(int from, std::optional<int> to)
{
    // Two numbers of at most eleven characters each and one separator fit with room to spare.
    char16_t text[32];
    char16_t* end = writeNumber(text, from);
    if (to) {
        *end++ = u'-';
        end = writeNumber(end, *to);
    } else {
        *end++ = u'+';
    }
    // The length is passed explicitly because the buffer has no terminator, and QString copies the
    // characters before the buffer goes out of scope.
    return QString(reinterpret_cast<const QChar*>(text), end - text);
}

} // namespace

int personalYear(const QDate& dob, qint64 year)
{
    return personalYearOf(detail::ymd(dob), year);
}

int personalMonth(const QDate& dob, qint64 year, int month)
{
    return detail::baseRoot(detail::baseRoot(personalYear(dob, year)) + detail::baseRoot(month));
}

int personalDay(const QDate& dob, const QDate& date)
{
    // The month number is taken for the year and month of the given date, so the day always builds
    // on its own month.
    return detail::baseRoot(detail::baseRoot(personalMonth(dob, date.year(), date.month())) +
                            detail::baseRoot(date.day()));
}

MonthForecast monthForecast(const QDate& dob, qint64 year, const QDate& today)
{
    MonthForecast out;
    const detail::Ymd birth = detail::ymd(dob);
    // Today supplies its own year for curMonth and curDay. Asking for the rows of another year
    // therefore leaves those two values unchanged.
    const detail::Ymd now = detail::ymd(today);
    out.personalYear = personalYearOf(birth, year);
    out.rows.reserve(12);
    for (int month = 1; month <= 12; ++month) {
        const int num =
            detail::baseRoot(detail::baseRoot(out.personalYear) + detail::baseRoot(month));
        out.rows.push_back({monthAbbreviation(month), num, cycleNote(num)});
    }
    // The same sums as personalMonth and personalDay, with each date read once.
    out.curMonth = detail::baseRoot(detail::baseRoot(personalYearOf(birth, now.year)) +
                                    detail::baseRoot(now.month));
    out.curMonthNote = cycleNote(out.curMonth);
    out.curDay = detail::baseRoot(detail::baseRoot(out.curMonth) + detail::baseRoot(now.day));
    out.curDayNote = cycleNote(out.curDay);
    return out;
}

MonthForecast monthForecast(const QDate& dob, qint64 year)
{
    // Reads the local system date, so the result can change at midnight. Pass today explicitly
    // where a repeatable result is needed.
    return monthForecast(dob, year, QDate::currentDate());
}

Pinnacles pinnaclesChallenges(const QDate& dob)
{
    const detail::DateDigits digits = detail::dateDigits(dob);
    // The parts are folded first so that their differences stay within the challenge table, which
    // ends at 8.
    const int m = detail::baseRoot(digits.date.month);
    const int d = detail::baseRoot(digits.date.day);
    const int y = detail::baseRoot(digits.date.year);
    const int p1 = reduceNum(m + d);
    const int p2 = reduceNum(d + y);
    // The third pinnacle combines the first two, which are folded again because either may be a
    // master number. The fourth leaves the day out.
    const int pinnacles[4] = {p1, p2, reduceNum(detail::baseRoot(p1) + detail::baseRoot(p2)),
                              reduceNum(m + y)};
    // With day 5, month 9 and year 2 the challenges are 4, 3, then 1 as the difference of those
    // two, then 7 from month and year.
    const int c1 = std::abs(d - m);
    const int c2 = std::abs(d - y);
    const int challenges[4] = {c1, c2, std::abs(c1 - c2), std::abs(m - y)};

    const int l = reduceNum(digits.sum, false);
    // The first stage ends at 36 minus the reduced digit sum and the next two last nine years
    // each. For a sum reduced to 7 the stages are 0-29, 30-38, 39-47 and 48+. Each start must stay
    // one above the previous end, so change both arrays together.
    const int from[4] = {0, 37 - l, 46 - l, 55 - l};
    // The empty last entry marks a stage without an end; ageText writes it with a plus sign.
    const std::optional<int> to[4] = {36 - l, 45 - l, 54 - l, std::nullopt};

    Pinnacles out;
    out.stages.reserve(4);
    for (int i = 0; i < 4; ++i) {
        const int p = pinnacles[i];
        const int c = challenges[i];
        QString pTheme = pinnacleTheme(p);
        // A pinnacle with no entry of its own borrows the text of its folded digit, while the
        // stage still reports the unfolded number.
        if (pTheme.isEmpty())
            pTheme = pinnacleTheme(detail::baseRoot(p));
        QString cTheme = challengeTheme(c);
        if (cTheme.isEmpty())
            cTheme = challengeTheme(0);
        out.stages.push_back({i + 1, from[i], to[i], ageText(from[i], to[i]), p, c,
                              std::move(pTheme), std::move(cTheme)});
    }
    return out;
}

} // namespace numerology
