/*
 * Builds the digit grid of a birth date and the texts that interpret it. gridCounts tallies the
 * digits of the date and adds the destiny number; loshuGrid sorts the digits into present and
 * missing, names the arrows that are full or empty, and passes the counts to _gridReadings for the
 * longer texts. The counts are the one input to every reading, so they must be final before any
 * text is chosen. The wording lives in static tables that are only read.
 */
#include "engine/numerology.h"
#include "engine/sums.h"

#include <algorithm>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

namespace {

// The texts for one digit. missing, present and strong are alternatives chosen by how often the
// digit occurs; governs is shown whatever the count.
struct NumberText
{
    QString governs, missing, present, strong;
};

// Decides which of the three lists in GridReadings a plane's reading is added to.
enum class PlaneGroup { Horizontal, Vertical, Diagonal };

// A line of three cells in the grid with both of its outcomes. The remedy belongs to the
// incomplete outcome and is left out when the plane is complete.
struct Plane
{
    std::array<int, 3> numbers;
    PlaneGroup group;
    QString name, complete, incomplete, remedy;
};

// Entry 0 describes digit 1, so the order of the rows is their meaning: moving one would attach
// its texts to another digit. The doubled braces open the std::array and the plain array inside
// it.
const std::array<NumberText, 9>& numberTable()
{
    static const std::array<NumberText, 9> table{{
        {u"Self-expression & willpower"_s,
         u"Hard to put feelings into words or push your own case — your lesson is confidence and finding your voice."_s,
         u"You express yourself clearly and hold your ground."_s,
         u"A powerful, sometimes stubborn sense of self — guard against dominating talk, or the opposite, bottling up."_s},
        {u"Intuition & sensitivity"_s,
         u"Intuition and reading others take conscious effort — practise listening and cooperation."_s,
         u"Naturally intuitive, tactful and considerate of others."_s,
         u"Very sensitive — protect yourself from absorbing others' moods."_s},
        {u"Imagination, mind & memory"_s,
         u"Imagination and memory need work — write things down and keep learning."_s,
         u"A lively imagination and a good memory."_s,
         u"A very active mind — channel it or it scatters into daydreaming."_s},
        {u"Practicality & order"_s,
         u"Being organised and practical is the lesson — build routines and finish what you plan."_s,
         u"Practical, orderly and dependable with real-world tasks."_s,
         u"Very hands-on and hard-working — guard against rigidity and overwork."_s},
        {u"Balance, will & feeling (the centre)"_s,
         u"You may feel pulled between extremes — the lesson is balance, decisiveness and embracing change."_s,
         u"Emotionally balanced, adaptable and warm-hearted."_s,
         u"Strong will and strong feelings — powerful, but can turn intense or restless."_s},
        {u"Home, creativity & responsibility"_s,
         u"Home, duty and close relationships are your growth area — nurture and commit."_s,
         u"Caring, creative and responsible toward family and community."_s,
         u"Deeply devoted — beware over-giving and worrying for others."_s},
        {u"Learning, sacrifice & spirituality"_s,
         u"Life may spare you the hardest losses; consciously seek wisdom, study and faith."_s,
         u"You grow through experience and have a reflective, spiritual side."_s,
         u"Many lessons through sacrifice — turn them into deep wisdom."_s},
        {u"Money, detail & order of resources"_s,
         u"Managing money, detail and systems is the lesson — build financial discipline."_s,
         u"Organised with money and detail, and practical with resources."_s,
         u"Very driven around money and order — avoid restlessness and control."_s},
        {u"Ambition, intellect & humanity"_s,
         u"Ambition and concern for others are worth cultivating — serve a bigger purpose."_s,
         u"Ambitious, intelligent and humane."_s,
         u"Strong ambition and idealism — channel it so you don't scatter or burn out."_s},
    }};
    return table;
}

// Holds the same eight lines as arrowTable, in the same order, but with other texts and a group. A
// change to the numbers of a line has to be made in both tables. Three lines are horizontal, three
// vertical and two diagonal, which the reserved sizes in _gridReadings mirror.
const std::vector<Plane>& planeTable()
{
    static const std::vector<Plane> table{
        {{4, 9, 2},
         PlaneGroup::Horizontal,
         u"Mental plane (4-9-2)"_s,
         u"excellent thinking, memory and planning"_s,
         u"the mind grows stronger with conscious training"_s,
         u"read daily, solve puzzles, plan on paper and keep learning something new"_s},
        {{3, 5, 7},
         PlaneGroup::Horizontal,
         u"Emotional plane (3-5-7)"_s,
         u"emotionally balanced, sensitive and artistic"_s,
         u"work on expressing and steadying your emotions"_s,
         u"keep a journal, take up art or music, and share feelings with people you trust"_s},
        {{8, 1, 6},
         PlaneGroup::Horizontal,
         u"Practical plane (8-1-6)"_s,
         u"very capable and grounded in the practical world"_s,
         u"develop practical grounding and follow-through"_s,
         u"finish one small task daily, work with your hands and keep an orderly routine"_s},
        {{4, 3, 8},
         PlaneGroup::Vertical,
         u"Thought plane (4-3-8)"_s,
         u"an organised, methodical mind — a natural planner"_s,
         u"thoughts scatter — structure and method are the lesson"_s,
         u"make lists and plans, keep a fixed schedule, and think a step before acting"_s},
        {{9, 5, 1},
         PlaneGroup::Vertical,
         u"Will plane (9-5-1)"_s,
         u"powerful willpower, determination and self-belief"_s,
         u"willpower wavers — persistence is the lesson"_s,
         u"set small daily goals and complete them; discipline and affirmation build resolve"_s},
        {{2, 7, 6},
         PlaneGroup::Vertical,
         u"Action plane (2-7-6)"_s,
         u"active and practical, good with people and relationships"_s,
         u"turning ideas into action needs conscious effort"_s,
         u"act on plans promptly, take hands-on responsibility and nurture relationships"_s},
        {{4, 5, 6},
         PlaneGroup::Diagonal,
         u"Prosperity plane (4-5-6) — Rajyoga"_s,
         u"a rare success line — steady effort rewarded with prosperity"_s,
         u"prosperity comes through patient, disciplined effort"_s,
         u"be consistent with work and money, and serve others to activate this line"_s},
        {{2, 5, 8},
         PlaneGroup::Diagonal,
         u"Spirituality plane (2-5-8)"_s,
         u"strong intuition, spiritual awareness and inner balance"_s,
         u"cultivate inner calm and faith"_s,
         u"meditate or pray daily, practise gratitude and spend quiet time in reflection"_s},
    };
    return table;
}

// One occurrence of each digit is enough; repeats make no difference to a line.
bool allPresent(const std::array<int, 3>& numbers, const DigitCounts& counts)
{
    return std::all_of(numbers.begin(), numbers.end(), [&](int n) { return counts[n] > 0; });
}

bool nonePresent(const std::array<int, 3>& numbers, const DigitCounts& counts)
{
    return std::none_of(numbers.begin(), numbers.end(), [&](int n) { return counts[n] > 0; });
}

} // namespace

// Shared by loshuGrid, which takes only the names, and _gridReadings, which also takes the
// strength or lesson text. The order here is the order in which arrows appear in both results.
const std::vector<Arrow>& arrowTable()
{
    static const std::vector<Arrow> table{
        {{4, 9, 2},
         u"Arrow of Intellect (mind & memory)"_s,
         u"a sharp mind, strong memory and clear planning"_s,
         u"train your memory and organise your thoughts — note things down"_s},
        {{3, 5, 7},
         u"Arrow of Compassion (feeling & activity)"_s,
         u"warm, understanding and actively caring"_s,
         u"cultivate empathy and follow your feelings with action"_s},
        {{8, 1, 6},
         u"Arrow of Practicality (hands-on skill)"_s,
         u"very capable and practical in the material world"_s,
         u"develop practical, hands-on skills and patience"_s},
        {{4, 3, 8},
         u"Arrow of the Planner (order & method)"_s,
         u"organised, methodical and a natural planner"_s,
         u"structure, routine and method are the lesson"_s},
        {{9, 5, 1},
         u"Arrow of Willpower (determination)"_s,
         u"strong will, determination and drive to succeed"_s,
         u"build persistence — finish what you begin"_s},
        {{2, 7, 6},
         u"Arrow of Emotional Balance (relationships)"_s,
         u"emotionally steady and good in relationships"_s,
         u"work on emotional balance and steadiness"_s},
        {{4, 5, 6},
         u"Arrow of Action (drive to complete)"_s,
         u"a strong drive to complete what you start"_s,
         u"practise seeing tasks through to the end"_s},
        {{2, 5, 8},
         u"Arrow of Spirituality (inner balance)"_s,
         u"spiritual awareness and inner calm"_s,
         u"cultivate inner balance, calm and faith"_s},
    };
    return table;
}

// Needs only the counts and no date, so it gives the same readings for any two dates with equal
// counts. The lists come out in fixed order: digits from 1 to 9, then arrows and planes as their
// tables list them.
GridReadings _gridReadings(const DigitCounts& counts)
{
    GridReadings out;
    out.numbers.reserve(9);
    out.arrows.reserve(arrowTable().size());
    out.horizontal.reserve(3);
    out.vertical.reserve(3);
    out.diagonal.reserve(2);
    for (int n = 1; n <= 9; ++n) {
        const NumberText& row = numberTable()[std::size_t(n - 1)];
        const int c = counts[n];
        // A count of 0 selects the missing text, 1 or 2 the present text, and 3 or more the strong
        // text.
        out.numbers.push_back(
            {n, c, row.governs, c == 0 ? row.missing : (c <= 2 ? row.present : row.strong)});
    }
    // An arrow with one or two of its digits says nothing and is skipped, so this list can hold
    // fewer than eight entries, or none.
    for (const Arrow& arrow : arrowTable()) {
        if (allPresent(arrow.numbers, counts))
            out.arrows.push_back({arrow.name, true, arrow.strength});
        else if (nonePresent(arrow.numbers, counts))
            out.arrows.push_back({arrow.name, false, arrow.lesson});
    }
    for (const Plane& plane : planeTable()) {
        // Planes have no middle case: a single absent digit makes the plane incomplete, and every
        // plane gets an entry. Digits 4 and 9 without 2 therefore give an incomplete mental plane
        // but no arrow of intellect.
        const bool complete = allPresent(plane.numbers, counts);
        // The remedy is wrapped in an optional by hand because the conditional needs a common type
        // with nullopt.
        PlaneReading entry{plane.name, complete, complete ? plane.complete : plane.incomplete,
                           complete ? std::nullopt : std::optional<QString>(plane.remedy)};
        switch (plane.group) {
        case PlaneGroup::Horizontal:
            // The entry is moved, so it must not be read after the switch; the next pass builds a
            // new one.
            out.horizontal.push_back(std::move(entry));
            break;
        case PlaneGroup::Vertical:
            out.vertical.push_back(std::move(entry));
            break;
        case PlaneGroup::Diagonal:
            out.diagonal.push_back(std::move(entry));
            break;
        }
    }
    return out;
}

// Tallies the digits of day, month and year, then adds up to two more: one for certain days and
// one for the destiny number.
detail::GridCounts detail::gridCounts(const DateDigits& digits)
{
    GridCounts out;
    for (int i = 0; i < digits.size; ++i) {
        const int d = digits.digits[std::size_t(i)];
        // Zeros are skipped because the grid has cells for 1 to 9 only. They still take their
        // place in the digit list, where they add nothing to the sum.
        if (d != 0)
            ++out.counts[std::size_t(d)];
    }
    // Days 10, 20 and 30 count their first digit a second time. Day 20 adds one 2 from its digits
    // and another here, while day 21 gets no extra.
    if (digits.date.day % 10 == 0)
        ++out.counts[std::size_t(digits.date.day / 10)];
    // The destiny number is used as a position in counts, so it has to be a single digit. Passing
    // false asks for that; the default mode can return master numbers, which have no cell.
    out.destiny = reduceNum(digits.sum, false);
    ++out.counts[std::size_t(out.destiny)];
    return out;
}

LoshuGrid loshuGrid(const QDate& dob)
{
    // The date is split into digits once, and both the counts and the destiny number come from
    // that one split.
    const detail::GridCounts grid = detail::gridCounts(detail::dateDigits(dob));
    LoshuGrid out;
    out.counts = grid.counts;
    out.destiny = grid.destiny;
    out.present.reserve(9);
    out.missing.reserve(9);
    // Each digit goes into exactly one of the two lists, in rising order. For 20-03-1987 the date
    // gives 1, 2, 2, 3, 7, 8 and 9; with a destiny of 3 the missing digits are 4, 5 and 6.
    for (int n = 1; n <= 9; ++n)
        (out.counts[std::size_t(n)] > 0 ? out.present : out.missing).push_back(n);
    for (const Arrow& arrow : arrowTable()) {
        if (allPresent(arrow.numbers, out.counts))
            out.strengths.append(arrow.name);
        else if (nonePresent(arrow.numbers, out.counts))
            out.weaknesses.append(arrow.name);
    }
    // Runs last because it reads the finished counts, with the extra day digit and the destiny
    // number already included.
    out.readings = _gridReadings(out.counts);
    return out;
}

} // namespace numerology
