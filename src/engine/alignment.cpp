/*
 * Judges the totals of names and numbers against the digits that suit a person. A total is reduced
 * to a root, the root selects a fixed verdict and band, and the result is aligned when the root is
 * among the targets. Friendly digits come from the Vedic rows, are read once into sets and then
 * packed into bit masks, which pair matching and name correction share. The targets of
 * nameCorrection() follow from the birth date, while alignName() and alignNumber() are handed
 * theirs.
 */
#include "engine/numerology.h"
#include "engine/sums.h"

#include <algorithm>
#include <cstdlib>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

// The first three texts are lower case and belong to the bands rootVerdict() gives; the four
// capitalised ones do not occur in its table.
QString bandText(Band band)
{
    switch (band) {
    case Band::Favourable:
        return u"favourable"_s;
    case Band::Neutral:
        return u"neutral"_s;
    case Band::Caution:
        return u"caution"_s;
    case Band::Excellent:
        return u"Excellent"_s;
    case Band::Strong:
        return u"Strong"_s;
    case Band::Workable:
        return u"Workable"_s;
    case Band::Challenging:
        return u"Challenging"_s;
    }
    return {};
}

// The root is the index into the table, so the order of the entries matters. The reference stays
// valid for the whole run, as the table is static.
const Verdict& rootVerdict(int root)
{
    static const std::array<Verdict, 10> table{{
        // Nothing to count (only zeros, or no letters and no digits): no vibration to judge.
        {u"A total of 0 has no number to judge — use letters or non-zero digits."_s, Band::Neutral},
        {u"Leadership & fresh starts — strong for founders and independent ventures."_s,
         Band::Favourable},
        {u"Partnership & harmony — good for collaborations and service."_s, Band::Favourable},
        {u"Growth, creativity & communication — excellent for brands and media."_s,
         Band::Favourable},
        {u"Hard work & stability, but slow and effort-heavy — use with care."_s, Band::Caution},
        {u"Movement, sales & popularity — one of the best for business & phones."_s,
         Band::Favourable},
        {u"Trust, comfort & customer love — very strong for retail and services."_s,
         Band::Favourable},
        {u"Depth & specialisation — better for research/spiritual work than sales."_s,
         Band::Neutral},
        {u"Ambition & big money, but with obstacles and delays — handle carefully."_s,
         Band::Caution},
        {u"Drive & wide reach — powerful, best paired with service and energy."_s,
         Band::Favourable},
    }};
    // A root outside 0 to 9, such as an unreduced 11, gets the neutral entry for 0 instead of
    // reading past the table.
    return table[std::size_t(root >= 0 && root <= 9 ? root : 0)];
}

namespace {

// The friendly numbers of a base digit as its Vedic row lists them, read once.
std::set<int> readFriendlySet(int digit)
{
    // A digit is its own friend, even when it has no Vedic row.
    std::set<int> out{digit};
    const VedicRow* row = vedic(digit);
    if (!row)
        return out;
    QString friendly = row->friendly;
    // With the marker gone, a piece such as "5 (excess)" trims to "5" and passes the digits-only
    // test below.
    friendly.remove(u"(excess)"_s);
    for (const QString& piece : friendly.split(u',')) {
        const QString p = piece.trimmed();
        // The empty test is needed because all_of is true for an empty range; without it an empty
        // piece would be inserted as 0.
        bool ok = !p.isEmpty() &&
                  std::all_of(p.begin(), p.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (ok)
            out.insert(p.toInt());
    }
    return out;
}

const std::array<std::set<int>, 10>& friendlySets()
{
    static const std::array<std::set<int>, 10> sets = [] {
        std::array<std::set<int>, 10> a;
        for (int digit = 0; digit <= 9; ++digit)
            a[std::size_t(digit)] = readFriendlySet(digit);
        return a;
    }();
    return sets;
}

} // namespace

std::set<int> _friendlySet(qint64 n)
{
    // The set index is not checked here, so this relies on baseRoot() returning 0 to 9 for
    // whatever n it is given.
    return friendlySets()[std::size_t(detail::baseRoot(n))];
}

std::uint32_t detail::friendlyMask(qint64 n)
{
    // Entry c has bit d set when d is a friend of c. Friends 1, 3 and 5 give 2 + 8 + 32 = 42.
    static const std::array<std::uint32_t, 10> masks = [] {
        std::array<std::uint32_t, 10> a{};
        for (int digit = 0; digit <= 9; ++digit) {
            for (int friendly : friendlySets()[std::size_t(digit)]) {
                // The Vedic rows list single digits, so every friend fits the mask.
                Q_ASSERT(friendly >= 0 && friendly < 32);
                a[std::size_t(digit)] |= 1u << friendly;
            }
        }
        return a;
    }();
    return masks[std::size_t(detail::baseRoot(n))];
}

// Scores how well two numbers agree, testing the strongest relation first. Friendship in either
// direction is enough, which keeps the score the same when a and b are swapped.
double _match(qint64 a, qint64 b)
{
    const int c = detail::baseRoot(a);
    const int d = detail::baseRoot(b);
    if (c == d)
        return 1.0;
    if (detail::hasBit(detail::friendlyMask(c), d) || detail::hasBit(detail::friendlyMask(d), c))
        return 0.7;
    // The gap does not wrap round: 9 and 1 are 8 apart, so unless they are friends they score
    // 0.15, while 4 and 6 would score 0.3.
    const int gap = std::abs(c - d);
    if (gap == 1 || gap == 2)
        return 0.3;
    return 0.15;
}

namespace {

Alignment alignTotal(int total, const std::vector<int>& targets)
{
    Alignment out;
    out.total = total;
    out.root = reduceNum(total, false);
    const Verdict& v = rootVerdict(out.root);
    out.verdict = v.verdict;
    out.band = v.band;
    // An empty target list leaves the result unaligned, whatever the verdict says.
    out.aligned = std::find(targets.begin(), targets.end(), out.root) != targets.end();
    return out;
}

} // namespace

Alignment alignName(const QString& text, const std::vector<int>& targets)
{
    // Digits written in a name count as well, added to the letter total before the reduction.
    return alignTotal(chaldeanTotal(text) + digitSum(text), targets);
}

Alignment alignNumber(const QString& text, const std::vector<int>& targets)
{
    return alignTotal(digitSum(text), targets);
}

NameCorrection nameCorrection(const QString& name, const QDate& dob)
{
    NameCorrection out;
    out.driver = birthdayNumber(dob);
    out.conductor = lifePath(dob);
    // A root suits when it is friendly to either number, so the masks are joined: friends {1, 2}
    // and {2, 5} are 6 and 36, and 6 | 36 = 38 holds 1, 2 and 5. The base digits of both numbers
    // are in it too, each being its own friend.
    const std::uint32_t roots =
        detail::friendlyMask(out.driver) | detail::friendlyMask(out.conductor);
    out.targets = detail::maskNumbers(roots);
    const detail::LetterSums sums = detail::letterSums(name);
    out.chaldeanRoot = reduceNum(sums.chaldean, false);
    out.expressionRoot = reduceNum(sums.all);
    // One matching root is enough. Both go through baseRoot() because the mask holds base digits,
    // and a root above 9 would otherwise miss its bit.
    out.aligned = detail::hasBit(roots, detail::baseRoot(out.chaldeanRoot)) ||
                  detail::hasBit(roots, detail::baseRoot(out.expressionRoot));
    out.tip =
        out.aligned
            ? u"Your name already resonates with your Driver/Conductor — keep it."_s
            : u"Aim your name Chaldean total to reduce to one of your lucky roots below — a small spelling tweak (double a letter, add an a or h, or swap i and y) can shift it. Confirm with a numerologer before changing legal names."_s;
    return out;
}

} // namespace numerology
