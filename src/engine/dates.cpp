#include "engine/numerology.h"
#include "engine/sums.h"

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

namespace detail {

Ymd ymd(const QDate& date)
{
    Ymd out;
    if (date.isValid())
        date.getDate(&out.year, &out.month, &out.day);
    return out;
}

DateDigits dateDigits(const QDate& date)
{
    DateDigits out;
    out.date = ymd(date);
    const auto put = [&](unsigned value, int width) {
        std::array<std::uint8_t, 10> reversed{};
        int n = 0;
        do {
            reversed[std::size_t(n++)] = std::uint8_t(value % 10);
            value /= 10;
        } while (value > 0);
        for (; n < width; ++n)
            reversed[std::size_t(n)] = 0;
        while (n > 0) {
            const std::uint8_t d = reversed[std::size_t(--n)];
            out.digits[std::size_t(out.size++)] = d;
            out.sum += d;
        }
    };
    put(unsigned(out.date.day), 2);
    put(unsigned(out.date.month), 2);
    // Unsigned so that the most negative year still has an absolute value.
    const int y = out.date.year;
    put(y < 0 ? 0u - unsigned(y) : unsigned(y), 4);
    return out;
}

} // namespace detail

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
