#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace numerology {

/// ISO 8601 local date-time without zone: 2026-01-05T00:00:00.000 (three more fraction digits
/// only when the microseconds are not zero, which a QDateTime never holds).
QString writeDateTime(const QDateTime& dateTime);
QString writeDate(const QDate& date);

/// Any ISO 8601 date, or date and time with optional seconds, fraction and zone designator.
/// The fields written in the text are kept as a local date-time; the zone is not applied.
std::optional<QDateTime> readDateTime(const QString& text);
std::optional<QDate> readDate(const QString& text);

} // namespace numerology
