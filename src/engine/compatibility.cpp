/*
 * Scores how well two people match, as a whole-number percentage and a band. Each factor compares
 * one number from each person and carries a weight; the weighted matches are summed, divided by
 * the weight in use and rounded. Names add two factors, but only when both are given.
 */
#include "engine/numerology.h"
#include "engine/sums.h"

#include <cmath>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

Band compatibilityBand(int score)
{
    // Tested from the top down, so each line needs only its lower bound: 80 is Excellent, 79 is
    // Strong.
    if (score >= 80)
        return Band::Excellent;
    if (score >= 65)
        return Band::Strong;
    if (score >= 50)
        return Band::Workable;
    return Band::Challenging;
}

namespace {

CompatibilityFactor factor(const QString& name, double w, int a, int b)
{
    const double s = _match(a, b);
    return {name, w, a, b, s, int(std::round(s * 100))};
}

} // namespace

Compatibility compatibilityDeep(const QDate& dobA, const QDate& dobB, const QString& nameA,
                                const QString& nameB)
{
    Compatibility out;
    out.factors.reserve(4);
    out.factors.push_back(factor(u"Life Path (Bhagyank)"_s, 0.35, lifePath(dobA), lifePath(dobB)));
    out.factors.push_back(
        factor(u"Driver (Mulank)"_s, 0.3, birthdayNumber(dobA), birthdayNumber(dobB)));
    out.hasNames = !nameA.isEmpty() && !nameB.isEmpty();

    // The order of these double operations decides the rounding at the halves.
    double sum = out.factors[0].s * 0.35 + out.factors[1].s * 0.3;
    // The date factors weigh 0.35 + 0.3. Dividing by that keeps a score without names on the full
    // scale: matches of 0.5 and 1 sum to 0.475, and 0.475 / 0.65 gives 73.
    double weight = 0.65;
    if (out.hasNames) {
        const detail::LetterSums a = detail::letterSums(nameA);
        const detail::LetterSums b = detail::letterSums(nameB);
        out.factors.push_back(factor(u"Expression"_s, 0.2, reduceNum(a.all), reduceNum(b.all)));
        out.factors.push_back(
            factor(u"Soul Urge"_s, 0.15, reduceNum(a.vowels), reduceNum(b.vowels)));
        sum = sum + (out.factors[2].s * 0.2 + out.factors[3].s * 0.15);
        weight = 1.0;
    }
    out.score = int(std::round(sum / weight * 100));
    out.band = compatibilityBand(out.score);
    return out;
}

} // namespace numerology
