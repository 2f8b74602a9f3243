#pragma once

// Engine-internal building blocks: the digits of a date and the letter sums of a name, each
// worked out once in one pass without building texts, so every number reads the same figures.

#include "engine/numerology.h"

#include <array>
#include <cstdint>
#include <vector>

namespace numerology::detail {

/// The single-digit root of a number, masters reduced too; what _b gives.
inline int baseRoot(qint64 n)
{
    // Summing digits keeps the value modulo 9, so the root is known at once.
    const quint64 r = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    return r == 0 ? 0 : int((r - 1) % 9 + 1);
}

/// Day, month and year of a date; all 0 when the date is invalid.
struct Ymd
{
    int year = 0, month = 0, day = 0;
};
Ymd ymd(const QDate& date);

/// The digits _ddmmyyyy writes, as numbers, and their sum.
struct DateDigits
{
    Ymd date;
    /// Room for dd, mm and the widest year a QDate can hold.
    std::array<std::uint8_t, 16> digits{};
    int size = 0;
    int sum = 0;
};
DateDigits dateDigits(const QDate& date);

/// The sums of a name's letters A-Z after full upper-casing, as pythagoreanSum, chaldeanTotal
/// and the karmic lessons read them.
struct LetterSums
{
    qint64 all = 0, vowels = 0, consonants = 0;
    int chaldean = 0;
    /// Bit n set when a letter of Pythagorean value n occurs.
    std::uint16_t carried = 0;
};
LetterSums letterSums(const QString& text);

/// Whether a character separates the words of a name (Unicode white space).
bool isNameSpace(char16_t c);

/// Bit n set for each number of _friendlySet(n's base digit).
std::uint32_t friendlyMask(qint64 n);
/// Bit n set for each number of harmonyGroup(n).
std::uint32_t harmonyMask(int n);

inline bool hasBit(std::uint32_t mask, int n)
{
    return n >= 0 && n < 32 && (mask >> n & 1u) != 0;
}

/// The numbers whose bits are set, ascending.
inline std::vector<int> maskNumbers(std::uint32_t mask)
{
    std::vector<int> out;
    out.reserve(std::size_t(__builtin_popcount(mask)));
    for (int n = 0; n < 32; ++n) {
        if (hasBit(mask, n))
            out.push_back(n);
    }
    return out;
}

/// Counts of the Lo Shu grid of a date, as loshuGrid fills them, and its destiny number.
struct GridCounts
{
    DigitCounts counts{};
    int destiny = 0;
};
GridCounts gridCounts(const DateDigits& digits);

/// The apex of the date's triangle.
int triangleApex(const DateDigits& digits);

} // namespace numerology::detail
