#include "store/date_time_text.h"

#include <QRegularExpression>

namespace numerology {

QString writeDateTime(const QDateTime& dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QString writeDate(const QDate& date)
{
    return writeDateTime(QDateTime(date, QTime(0, 0)));
}

std::optional<QDateTime> readDateTime(const QString& text)
{
    // Extended (2026-01-05T10:20:30.123+05:30) and basic (20260105T102030Z) forms.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})(?:-(\\d{2})-(\\d{2})|(\\d{2})(\\d{2}))"
                       "(?:[T ](\\d{2})(?::?(\\d{2})(?::?(\\d{2})(?:[.,](\\d+))?)?)?"
                       "(Z|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const auto num = [&](int group) { return m.captured(group).toInt(); };
    const bool extended = m.capturedLength(2) > 0;
    const QDate date(num(1), num(extended ? 2 : 4), num(extended ? 3 : 5));
    if (!date.isValid())
        return std::nullopt;
    int hour = num(6), minute = num(7), second = num(8);
    int msec = m.capturedLength(9) ? m.captured(9).left(3).leftJustified(3, u'0').toInt() : 0;
    if (hour == 24 && minute == 0 && second == 0 && msec == 0)
        hour = 0; // 24:00 closes the day; the calendar day written is what counts
    if (second == 60)
        second = 59; // a leap second keeps its minute
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::optional<QDate> readDate(const QString& text)
{
    const auto dt = readDateTime(text);
    if (!dt)
        return std::nullopt;
    return dt->date();
}

} // namespace numerology
