/*
 * Judges a name or number against a person's own numbers. checkContext turns a name and birth date
 * into the lucky numbers, the missing grid digits and the name's root; checkRow reads that context
 * without changing it and returns an alignment with notes. Either source may be absent, and the
 * context then carries less.
 */
#include "engine/numerology.h"

#include <algorithm>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

namespace {

bool hasAsciiLetter(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}

bool hasAsciiDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool contains(const std::vector<int>& list, int n)
{
    return std::find(list.begin(), list.end(), n) != list.end();
}

} // namespace

CheckContext checkContext(const QString& name, const QDate& dob)
{
    CheckContext c;
    const QString trimmed = name.trimmed();
    c.hasDate = dob.isValid();
    if (c.hasDate) {
        c.lucky = luckyTargets(dob).targets;
        c.missing = loshuGrid(dob).missing;
    }
    // Only Latin letters count in a name: one without them has no number, not a number 0.
    if (hasAsciiLetter(trimmed)) {
        c.nameRoot = reduceNum(chaldeanName(trimmed), false);
        if (!c.hasDate) {
            // Without a valid date, the name's own two roots serve as the lucky numbers. The set
            // sorts them and drops a repeat, so roots 5 and 5 give one target.
            std::set<int> lucky{*c.nameRoot, reduceNum(expressionNumber(trimmed), false)};
            c.lucky.assign(lucky.begin(), lucky.end());
        }
    }
    return c;
}

CheckRow checkRow(const QString& item, const CheckContext& context)
{
    CheckRow row;
    if (!hasAsciiLetter(item) && !hasAsciiDigit(item))
        return row;
    row.counted = true;
    // One letter is enough to make the item a name: "12B" goes to alignName, "12" to alignNumber.
    row.alignment =
        hasAsciiLetter(item) ? alignName(item, context.lucky) : alignNumber(item, context.lucky);
    const int root = row.alignment.root;
    if (row.alignment.aligned)
        row.notes.push_back({true, u"Matches the lucky numbers"_s});
    else
        row.notes.push_back({false, u"Not one of the lucky numbers"_s});
    if (contains(context.missing, root))
        row.notes.push_back({true, u"Brings in {n}, missing from the Lo Shu grid"_s});
    if (context.nameRoot && *context.nameRoot == root)
        row.notes.push_back({true, u"Same number as the name"_s});
    return row;
}

} // namespace numerology
