#include "engine_bridge.h"

#include "num_store.h"

namespace numerology {

namespace {

QDate dateOf(const QString& iso)
{
    return QDate::fromString(iso, Qt::ISODate);
}

} // namespace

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
    return toVariant(toJson(numerology::fullReading(name, dateOf(dob))));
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
    return toVariant(toJson(numerology::loshuGrid(dateOf(dob))));
}

QVariant EngineBridge::triangulumReading(const QString& dob) const
{
    return toVariant(toJson(numerology::triangulumReading(dateOf(dob))));
}

int EngineBridge::driver(const QString& dob) const
{
    return numerology::driver(dateOf(dob));
}

int EngineBridge::conductor(const QString& dob) const
{
    return numerology::conductor(dateOf(dob));
}

QString EngineBridge::shownDate(const QString& iso) const
{
    return numerology::shownDate(dateOf(iso));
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
