/*
 * Judges names and phone numbers by reducing letter or digit sums to a root and looking up what
 * that root means. Three groups of digits, 1-5-7, 2-4-8 and 3-6-9, decide whether two roots go
 * together. The groups exist both as sets and as bit masks, and the comparisons here use the
 * masks, so the two switches must stay in step.
 */
#include "engine/numerology.h"
#include "engine/sums.h"

#include <algorithm>

namespace numerology {

std::set<int> harmonyGroup(int n)
{
    switch (n) {
    case 1:
    case 5:
    case 7:
        return {1, 5, 7};
    case 2:
    case 4:
    case 8:
        return {2, 4, 8};
    case 3:
    case 6:
    case 9:
        return {3, 6, 9};
    default:
        return {};
    }
}

std::uint32_t detail::harmonyMask(int n)
{
    switch (n) {
    case 1:
    case 5:
    case 7:
        return 1u << 1 | 1u << 5 | 1u << 7;
    case 2:
    case 4:
    case 8:
        return 1u << 2 | 1u << 4 | 1u << 8;
    case 3:
    case 6:
    case 9:
        return 1u << 3 | 1u << 6 | 1u << 9;
    default:
        return 0;
    }
}

namespace {

bool harmonises(int a, int b)
{
    // Within 1..9 the mask of b already contains b, so the equality test decides only for values
    // outside that range, whose mask is 0.
    return a == b || detail::hasBit(detail::harmonyMask(b), a);
}

} // namespace

NameLuck nameLuck(const QString& name, const QDate& dob)
{
    NameLuck out;
    out.expression = reduceNum(detail::letterSums(name).all);
    out.lifePath = lifePath(dob);
    // The reported expression may be a master such as 11, which is in no harmony group, so base
    // roots are compared.
    const int e = detail::baseRoot(out.expression);
    const int l = detail::baseRoot(out.lifePath);
    out.aligned = harmonises(e, l);
    if (const VedicRow* row = vedic(l))
        out.friendly = row->friendly;
    return out;
}

BusinessName businessName(const QString& name)
{
    BusinessName out;
    out.total = chaldeanTotal(name);
    // Masters are not kept because rootVerdict takes roots 0 to 9: a total of 29 goes to 11 and on
    // to 2.
    out.root = reduceNum(out.total, false);
    const Verdict& v = rootVerdict(out.root);
    out.verdict = v.verdict;
    out.band = v.band;
    return out;
}

MobileNumber mobileNumber(const QString& text, const QDate& dob)
{
    MobileNumber out;
    out.digits = int(
        std::count_if(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }));
    out.total = digitSum(text);
    out.root = reduceNum(out.total, false);
    const Verdict& v = rootVerdict(out.root);
    out.verdict = v.verdict;
    out.band = v.band;
    out.harmony = harmonises(out.root, detail::baseRoot(birthdayNumber(dob)));
    return out;
}

} // namespace numerology
