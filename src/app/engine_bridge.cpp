#include "app/engine_bridge.h"

namespace numerology {

QVariant toVariant(const Json& json)
{
    switch (json.type()) {
    case Json::value_t::object: {
        QVariantMap map;
        for (auto it = json.begin(); it != json.end(); ++it)
            map.insert(QString::fromStdString(it.key()), toVariant(it.value()));
        return map;
    }
    case Json::value_t::array: {
        QVariantList list;
        for (const Json& v : json)
            list.append(toVariant(v));
        return list;
    }
    case Json::value_t::string:
        return QString::fromStdString(json.get<std::string>());
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return qint64(json.get<std::int64_t>());
    case Json::value_t::number_float:
        return json.get<double>();
    default:
        return QVariant::fromValue(nullptr);
    }
}

QVariant EngineBridge::fullReading(const QString& name, const QString& dob) const
{
    return toVariant(toJson(numerology::fullReading(name, dateFromIso(dob))));
}

QVariant EngineBridge::meaning(int n) const
{
    return toVariant(toJson(numerology::meaning(n)));
}

QVariant EngineBridge::vedic(int n) const
{
    return toVariant(toJson(numerology::vedic(n)));
}

QVariant EngineBridge::loshuGrid(const QString& dob) const
{
    return toVariant(toJson(numerology::loshuGrid(dateFromIso(dob))));
}

QVariant EngineBridge::triangulumReading(const QString& dob) const
{
    return toVariant(toJson(numerology::triangulumReading(dateFromIso(dob))));
}

QVariant EngineBridge::monthForecast(const QString& dob, int year) const
{
    return toVariant(toJson(numerology::monthForecast(dateFromIso(dob), year)));
}

QVariant EngineBridge::pinnaclesChallenges(const QString& dob) const
{
    return toVariant(toJson(numerology::pinnaclesChallenges(dateFromIso(dob))));
}

QString EngineBridge::yearTheme(int personalYear) const
{
    return numerology::yearTheme(personalYear);
}

QVariant EngineBridge::chaldeanLetters() const
{
    return toVariant(chaldeanLettersJson());
}

QVariant EngineBridge::nameLetterPlanets(const QString& name) const
{
    return toVariant(toJson(numerology::nameLetterPlanets(name)));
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
    return toVariant(toJson(numerology::nameLuck(name, dateFromIso(dob))));
}

QVariant EngineBridge::mobileNumber(const QString& text, const QString& dob) const
{
    return toVariant(toJson(numerology::mobileNumber(text, dateFromIso(dob))));
}

QVariant EngineBridge::businessName(const QString& text) const
{
    return toVariant(toJson(numerology::businessName(text)));
}

QVariant EngineBridge::compatibilityDeep(const QString& dobA, const QString& dobB,
                                         const QString& nameA, const QString& nameB) const
{
    return toVariant(
        toJson(numerology::compatibilityDeep(dateFromIso(dobA), dateFromIso(dobB), nameA, nameB)));
}

QVariant EngineBridge::luckyTargets(const QString& dob) const
{
    return toVariant(toJson(numerology::luckyTargets(dateFromIso(dob))));
}

namespace {

std::vector<int> intsOf(const QVariantList& list)
{
    std::vector<int> out;
    out.reserve(std::size_t(list.size()));
    for (const QVariant& v : list)
        out.push_back(v.toInt());
    return out;
}

} // namespace

QVariant EngineBridge::alignName(const QString& text, const QVariantList& targets) const
{
    return toVariant(toJson(numerology::alignName(text, intsOf(targets))));
}

QVariant EngineBridge::alignNumber(const QString& text, const QVariantList& targets) const
{
    return toVariant(toJson(numerology::alignNumber(text, intsOf(targets))));
}

QVariant EngineBridge::nameCorrection(const QString& name, const QString& dob) const
{
    return toVariant(toJson(numerology::nameCorrection(name, dateFromIso(dob))));
}

QVariant EngineBridge::karmic(const QString& name, const QString& dob) const
{
    return toVariant(toJson(numerology::karmic(name, dateFromIso(dob))));
}

QVariant EngineBridge::loshuRemedies(const QVariantList& missing) const
{
    return toVariant(toJson(numerology::loshuRemedies(intsOf(missing))));
}

QVariant EngineBridge::checkContext(const QString& name, const QString& dob) const
{
    return toVariant(toJson(numerology::checkContext(name, dateFromIso(dob))));
}

QVariant EngineBridge::checkRow(const QString& item, const QVariant& context) const
{
    const QVariantMap map = context.toMap();
    CheckContext c;
    c.lucky = intsOf(map.value(QStringLiteral("lucky")).toList());
    c.missing = intsOf(map.value(QStringLiteral("missing")).toList());
    const QVariant root = map.value(QStringLiteral("name_root"));
    if (root.isValid() && !root.isNull())
        c.nameRoot = root.toInt();
    c.hasDate = map.value(QStringLiteral("has_date")).toBool();
    return toVariant(toJson(numerology::checkRow(item, c)));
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

bool EngineBridge::validDate(int year, int month, int day) const
{
    return QDate(year, month, day).isValid();
}

int EngineBridge::daysInMonth(int year, int month) const
{
    return QDate(year, month, 1).daysInMonth();
}

int EngineBridge::dayOfWeek(int year, int month, int day) const
{
    return QDate(year, month, day).dayOfWeek();
}

QString EngineBridge::isoDate(int year, int month, int day) const
{
    return numerology::isoDate(QDate(year, month, day));
}

} // namespace numerology
