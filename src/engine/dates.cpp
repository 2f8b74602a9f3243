/*
 * Converts dates to text and back, and splits them into the digits the number sums are built on.
 * Text output goes through writeDate, with separator, order and year width chosen by the small
 * wrappers. For sums, ymd extracts day, month and year, and dateDigits lists and adds their digits
 * in that order.
 */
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
    // A width pads the year with zeros and drops its sign; width 0 writes the plain number, sign
    // included. Year 987 becomes 0987 with width 4 and 987 with width 0.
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
    if (!date.isValid())
        return out;
    // Years 1 to 9999 by plain day arithmetic; the calendar's own conversion for the rest.
    constexpr qint64 firstDay = 1721426; // 0001-01-01
    constexpr qint64 lastDay = 5373484;  // 9999-12-31
    const qint64 jd = date.toJulianDay();
    if (jd < firstDay || jd > lastDay) {
        date.getDate(&out.year, &out.month, &out.day);
        return out;
    }
    // Days since 0000-03-01 of the proleptic Gregorian calendar, in 400-year eras.
    const qint64 z = jd - 1721120;
    // The calendar repeats every 146097 days, which is 400 years. Counting years from March puts
    // the leap day at the very end, so it does not shift the months before it.
    const qint64 era = z / 146097;
    const qint64 dayOfEra = z - era * 146097;
    // The divisions take out the leap days passed so far, so that a plain division by 365 gives a
    // year from 0 to 399.
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // From March on, month lengths repeat in groups of five that total 153 days. Day 306 of such a
    // year gives month 10 and day 1, which is 1 January.
    const qint64 monthFromMarch = (5 * dayOfYear + 2) / 153;
    out.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    out.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February close a year that began in March, so they belong to the next calendar
    // year.
    out.year = int(yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0));
    return out;
}

DateDigits dateDigits(const QDate& date)
{
    DateDigits out;
    out.date = ymd(date);
    // Splits a value from 0 to 99 into two digits, keeping a leading zero, so 7 is stored as 0 and
    // 7. The year 1987 goes through as 19 and 87.
    const auto two = [&](int value) {
        const auto tens = std::uint8_t(value / 10);
        const auto ones = std::uint8_t(value % 10);
        out.digits[std::size_t(out.size++)] = tens;
        out.digits[std::size_t(out.size++)] = ones;
        out.sum += tens + ones;
    };
    two(out.date.day);
    two(out.date.month);
    if (out.date.year >= 0 && out.date.year <= 9999) {
        two(out.date.year / 100);
        two(out.date.year % 100);
        return out;
    }
    // Handles years that do not fit the two-digit pairs. Shorter values are filled with zeros up
    // to the width, so year -44 gives 0, 0, 4, 4; the sign is not recorded.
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
    // Text that cannot be read gives an invalid QDate, which isoDate and shownDate turn into an
    // empty string.
    return QDate::fromString(iso, Qt::ISODate);
}

QString shownDate(const QDate& date)
{
    return date.isValid() ? writeDate(date, Order::DayFirst, QLatin1StringView("/"), 0) : QString();
}

} // namespace numerology
