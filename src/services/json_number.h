#pragma once

#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace numerology {

/// A JSON number as a whole number: integers as they are, fractions cut towards zero. Nothing
/// for a non-number or a value outside what a build number, a size or a version can be
/// (converting such a float to an integer would be undefined).
template <typename Json> std::optional<qint64> wholeNumber(const Json& value)
{
    if (value.is_number_unsigned()) {
        const auto v = value.template get<std::uint64_t>();
        if (v > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(v);
    }
    if (value.is_number_integer())
        return qint64(value.template get<std::int64_t>());
    if (value.is_number_float()) {
        const double v = value.template get<double>();
        if (!std::isfinite(v) || std::abs(v) >= 9e15)
            return std::nullopt;
        return qint64(v);
    }
    return std::nullopt;
}

} // namespace numerology
