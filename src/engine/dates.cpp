#include "engine/numerology.h"

#include <cstdlib>

namespace numerology {

namespace {

enum class Order { DayFirst, YearFirst };

// Every written form of a date comes from here, so day and month are always two digits.
QString writeDate(const QDate& date, Order order, QLatin1StringView separator, int yearWidth)
{
    const QString day = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString month = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString year = yearWidth > 0 ? QStringLiteral("%1").arg(std::abs(date.year()), yearWidth,
                                                                  10, QLatin1Char('0'))
                                       : QString::number(date.year());
    if (order == Order::DayFirst)
        return day + separator + month + separator + year;
    return year + separator + month + separator + day;
}

} // namespace

QString _ddmmyyyy(const QDate& date)
{
    return writeDate(date, Order::DayFirst, QLatin1StringView(), 4);
}

QString _iso(const QDate& date)
{
    return writeDate(date, Order::YearFirst, QLatin1StringView("-"), 0);
}

QString _dmy(const QDate& date)
{
    return writeDate(date, Order::DayFirst, QLatin1StringView("-"), 0);
}

QString isoDate(const QDate& date)
{
    return date.isValid() ? writeDate(date, Order::YearFirst, QLatin1StringView("-"), 4)
                          : QString();
}

QDate dateFromIso(const QString& iso)
{
    return QDate::fromString(iso, Qt::ISODate);
}

QString shownDate(const QDate& date)
{
    return date.isValid() ? writeDate(date, Order::DayFirst, QLatin1StringView("/"), 0) : QString();
}

} // namespace numerology
