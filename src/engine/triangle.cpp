/*
 * Reduces the digits of a date, row by row, to a single number by replacing neighbours with the
 * base digit of their sum. triangleApex keeps only the last number, while triangulum stores each
 * row, and triangulumReading compares the result with the date's other numbers.
 */
#include "engine/numerology.h"
#include "engine/sums.h"

namespace numerology {

namespace {

// The base digit of the sum of two digits (at most 18).
int baseOfPair(int a, int b)
{
    const int sum = a + b;
    // Taking off 9 equals adding the two digits of the sum: 9 + 8 = 17 gives 8. Only 0 + 0 gives
    // 0.
    return sum > 9 ? sum - 9 : sum;
}

} // namespace

int detail::triangleApex(const DateDigits& digits)
{
    // Each row is the base digits of neighbouring sums, worked in place down to one number.
    std::array<int, 16> row{};
    for (int i = 0; i < digits.size; ++i)
        row[std::size_t(i)] = digits.digits[std::size_t(i)];
    for (int size = digits.size; size > 1; --size) {
        // Going left to right is what lets one row serve: each cell is overwritten only after its
        // old value has been used.
        for (int i = 0; i + 1 < size; ++i)
            row[std::size_t(i)] = baseOfPair(row[std::size_t(i)], row[std::size_t(i + 1)]);
    }
    return row[0];
}

Triangle triangulum(const QDate& dob)
{
    const detail::DateDigits digits = detail::dateDigits(dob);
    Triangle t;
    t.rows.reserve(std::size_t(digits.size));
    t.rows.emplace_back(digits.digits.begin(), digits.digits.begin() + digits.size);
    while (t.rows.back().size() > 1) {
        const std::vector<int>& last = t.rows.back();
        std::vector<int> next;
        next.reserve(last.size() - 1);
        for (std::size_t i = 0; i + 1 < last.size(); ++i)
            next.push_back(baseOfPair(last[i], last[i + 1]));
        // This may move the stored rows and leave last dangling, so next must be complete by now.
        t.rows.push_back(std::move(next));
    }
    t.apex = t.rows.back().front();
    return t;
}

TriangleReading triangulumReading(const QDate& dob)
{
    TriangleReading r;
    r.triangle = triangulum(dob);
    const int apex = r.triangle.apex;

    std::array<int, 10> counts{};
    const auto& rows = r.triangle.rows;
    // The date's own digits and the apex are left out; eight digits leave the rows of seven down
    // to two.
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        for (int v : rows[i])
            ++counts[std::size_t(v)];
    }
    for (int v = 1; v <= 9; ++v) {
        if (counts[std::size_t(v)] >= 4)
            r.recurring.push_back(v);
    }

    const detail::DateDigits digits = detail::dateDigits(dob);
    r.apexIsBhagyank = apex == reduceNum(digits.sum, false);
    // The apex is a single digit, so a day number kept as a master must be reduced before
    // comparing.
    r.apexIsMoolank = apex == detail::baseRoot(reduceNum(digits.date.day));
    // The grid's missing numbers are 1..9 with a count of 0.
    const DigitCounts grid = detail::gridCounts(digits).counts;
    r.apexMissingInGrid = apex >= 1 && apex <= 9 && grid[std::size_t(apex)] == 0;
    return r;
}

} // namespace numerology
