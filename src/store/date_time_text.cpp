#include "store/date_time_text.h"

#include <QRegularExpression>

namespace numerology {

namespace {

/// A date and a time of day as written, before they become a local date-time.
struct Fields
{
    QDate date;
    QTime time;
};

void putDigits(QChar*& out, int value, int width)
{
    for (int i = width - 1; i >= 0; --i, value /= 10)
        out[i] = QChar(u'0' + value % 10);
    out += width;
}

/// Digits [from, from + count) of text as a number; -1 when one of them is not an ASCII digit.
int digitsAt(QStringView text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

/// The calendar and clock rules every form shares: 24:00 closes the day, a leap second keeps
/// its minute.
std::optional<Fields> settle(int year, int month, int day, int hour, int minute, int second,
                             int msec)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (hour == 24 && minute == 0 && second == 0 && msec == 0)
        hour = 0;
    if (second == 60)
        second = 59;
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return std::nullopt;
    return Fields{date, time};
}

/// The two forms this app writes (2026-01-05 and 2026-01-05T10:20:30.123) without the general
/// pattern, which costs microseconds per date and thousands of saved people hold two each.
/// Empty when the text is of another form; the pattern decides those.
std::optional<std::optional<Fields>> readWrittenForm(QStringView text)
{
    const qsizetype size = text.size();
    if ((size != 10 && size != 23) || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    if (size == 10)
        return settle(year, month, day, 0, 0, 0, 0);
    if ((text[10] != u'T' && text[10] != u' ') || text[13] != u':' || text[16] != u':' ||
        (text[19] != u'.' && text[19] != u','))
        return std::nullopt;
    const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2),
              second = digitsAt(text, 17, 2), msec = digitsAt(text, 20, 3);
    if (hour < 0 || minute < 0 || second < 0 || msec < 0)
        return std::nullopt;
    return settle(year, month, day, hour, minute, second, msec);
}

std::optional<Fields> readFields(const QString& text)
{
    if (const auto written = readWrittenForm(text))
        return *written;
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
    const int msec = m.capturedLength(9) ? m.captured(9).left(3).leftJustified(3, u'0').toInt() : 0;
    return settle(num(1), num(extended ? 2 : 4), num(extended ? 3 : 5), num(6), num(7), num(8),
                  msec);
}

} // namespace

QString writeDateTime(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    // Years of four digits are written here directly; the general formatter is far slower.
    if (!dateTime.isValid() || date.year() < 1 || date.year() > 9999)
        return dateTime.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    const QTime time = dateTime.time();
    QString text(23, Qt::Uninitialized);
    QChar* out = text.data();
    putDigits(out, date.year(), 4);
    *out++ = u'-';
    putDigits(out, date.month(), 2);
    *out++ = u'-';
    putDigits(out, date.day(), 2);
    *out++ = u'T';
    putDigits(out, time.hour(), 2);
    *out++ = u':';
    putDigits(out, time.minute(), 2);
    *out++ = u':';
    putDigits(out, time.second(), 2);
    *out++ = u'.';
    putDigits(out, time.msec(), 3);
    return text;
}

QString writeDate(const QDate& date)
{
    return writeDateTime(QDateTime(date, QTime(0, 0)));
}

std::optional<QDateTime> readDateTime(const QString& text)
{
    const std::optional<Fields> fields = readFields(text);
    if (!fields)
        return std::nullopt;
    return QDateTime(fields->date, fields->time);
}

std::optional<QDate> readDate(const QString& text)
{
    const std::optional<Fields> fields = readFields(text);
    if (!fields)
        return std::nullopt;
    return fields->date;
}

} // namespace numerology
