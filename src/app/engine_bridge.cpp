/*
 * Lets QML call the calculations with plain texts, numbers and arrays. A call turns date texts
 * into QDate and arrays into int vectors, runs the free function, and passes a structured result
 * through toQml(), while ints and texts go back as they are. The object keeps no state, so calls
 * may come in any order; checkRow() alone takes the result of another call, checkContext().
 */
#include "app/engine_bridge.h"

#include "app/engine_values.h"

namespace numerology {

// The numerology:: prefix is needed: inside the class the plain name finds this member first and
// hides the free function. The same holds for the other methods that share a name with theirs.
QVariant EngineBridge::fullReading(const QString& name, const QString& dob) const
{
    return toQml(numerology::fullReading(name, dateFromIso(dob)));
}

// The lookup yields a pointer to a row, and toQml() turns a null one into a script null, so
// callers test the result before reading it.
QVariant EngineBridge::meaning(int n) const
{
    return toQml(numerology::meaning(n));
}

QVariant EngineBridge::vedic(int n) const
{
    return toQml(numerology::vedic(n));
}

QVariant EngineBridge::loshuGrid(const QString& dob) const
{
    return toQml(numerology::loshuGrid(dateFromIso(dob)));
}

QVariant EngineBridge::triangulumReading(const QString& dob) const
{
    return toQml(numerology::triangulumReading(dateFromIso(dob)));
}

QVariant EngineBridge::monthForecast(const QString& dob, int year) const
{
    return toQml(numerology::monthForecast(dateFromIso(dob), year));
}

QVariant EngineBridge::pinnaclesChallenges(const QString& dob) const
{
    return toQml(numerology::pinnaclesChallenges(dateFromIso(dob)));
}

QString EngineBridge::yearTheme(int personalYear) const
{
    return numerology::yearTheme(personalYear);
}

QVariant EngineBridge::chaldeanLetters() const
{
    return chaldeanLettersToQml();
}

QVariant EngineBridge::nameLetterPlanets(const QString& name) const
{
    return toQml(numerology::nameLetterPlanets(name));
}

QString EngineBridge::numberPlanet(int n) const
{
    return numerology::numberPlanet(n);
}

QString EngineBridge::direction(int n) const
{
    return numerology::direction(n);
}

int EngineBridge::chaldeanName(const QString& name) const
{
    return numerology::chaldeanName(name);
}

QVariant EngineBridge::nameLuck(const QString& name, const QString& dob) const
{
    return toQml(numerology::nameLuck(name, dateFromIso(dob)));
}

QVariant EngineBridge::mobileNumber(const QString& text, const QString& dob) const
{
    return toQml(numerology::mobileNumber(text, dateFromIso(dob)));
}

QVariant EngineBridge::businessName(const QString& text) const
{
    return toQml(numerology::businessName(text));
}

// Dates come first and names second, so swapping the two people means swapping both pairs.
QVariant EngineBridge::compatibilityDeep(const QString& dobA, const QString& dobB,
                                         const QString& nameA, const QString& nameB) const
{
    return toQml(numerology::compatibilityDeep(dateFromIso(dobA), dateFromIso(dobB), nameA, nameB));
}

QVariant EngineBridge::luckyTargets(const QString& dob) const
{
    return toQml(numerology::luckyTargets(dateFromIso(dob)));
}

namespace {

// Keeps order and length. An entry that is no number becomes 0 instead of being dropped: 3, "5",
// "x" gives 3, 5, 0.
std::vector<int> intsOf(const QVariantList& list)
{
    std::vector<int> out;
    out.reserve(std::size_t(list.size()));
    for (const QVariant& v : list)
        out.push_back(v.toInt());
    return out;
}

} // namespace

// The targets array of a luckyTargets() value can be passed here unchanged.
QVariant EngineBridge::alignName(const QString& text, const QVariantList& targets) const
{
    return toQml(numerology::alignName(text, intsOf(targets)));
}

QVariant EngineBridge::alignNumber(const QString& text, const QVariantList& targets) const
{
    return toQml(numerology::alignNumber(text, intsOf(targets)));
}

QVariant EngineBridge::nameCorrection(const QString& name, const QString& dob) const
{
    return toQml(numerology::nameCorrection(name, dateFromIso(dob)));
}

QVariant EngineBridge::karmic(const QString& name, const QString& dob) const
{
    return toQml(numerology::karmic(name, dateFromIso(dob)));
}

// Takes the numbers themselves, in the form of the missing array of a loshuGrid() value, not
// positions in counts.
QVariant EngineBridge::loshuRemedies(const QVariantList& missing) const
{
    return toQml(numerology::loshuRemedies(intsOf(missing)));
}

QVariant EngineBridge::checkContext(const QString& name, const QString& dob) const
{
    return toQml(numerology::checkContext(name, dateFromIso(dob)));
}

// Pass the checkContext() value itself. Anything else is read as an empty context, and the row is
// then worked out without the person's numbers.
QVariant EngineBridge::checkRow(const QString& item, const QVariant& context) const
{
    return toQml(numerology::checkRow(item, checkContextFromQml(context)));
}

int EngineBridge::expressionNumber(const QString& name) const
{
    return numerology::expressionNumber(name);
}

int EngineBridge::soulUrge(const QString& name) const
{
    return numerology::soulUrge(name);
}

int EngineBridge::personality(const QString& name) const
{
    return numerology::personality(name);
}

int EngineBridge::driver(const QString& dob) const
{
    return numerology::driver(dateFromIso(dob));
}

int EngineBridge::conductor(const QString& dob) const
{
    return numerology::conductor(dateFromIso(dob));
}

QString EngineBridge::shownDate(const QString& iso) const
{
    return numerology::shownDate(dateFromIso(iso));
}

// QDate knows the leap years and has no year 0: 2024, 2, 29 is valid, 2023, 2, 29 is not.
bool EngineBridge::validDate(int year, int month, int day) const
{
    return QDate(year, month, day).isValid();
}

// Day 1 exists in every month, so only year and month matter: 2024, 2 gives 29. A month such as 13
// makes an invalid date and gives 0.
int EngineBridge::daysInMonth(int year, int month) const
{
    return QDate(year, month, 1).daysInMonth();
}

// An impossible date gives 0, which is outside the range of weekdays; 2024, 1, 1 gives 1.
int EngineBridge::dayOfWeek(int year, int month, int day) const
{
    return QDate(year, month, day).dayOfWeek();
}

// Produces the text form the dob parameters above take, so a picked date can go straight into
// them.
QString EngineBridge::isoDate(int year, int month, int day) const
{
    return numerology::isoDate(QDate(year, month, day));
}

} // namespace numerology
