#include "engine/numerology.h"

#include <algorithm>

namespace numerology {

Triangle triangulum(const QDate& dob)
{
    Triangle t;
    std::vector<int> row;
    for (QChar c : _ddmmyyyy(dob))
        row.push_back(c.unicode() - u'0');
    t.rows.push_back(row);
    while (t.rows.back().size() > 1) {
        const std::vector<int>& last = t.rows.back();
        std::vector<int> next;
        next.reserve(last.size() - 1);
        for (std::size_t i = 0; i + 1 < last.size(); ++i)
            next.push_back(_b(last[i] + last[i + 1]));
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
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        for (int v : rows[i])
            ++counts[std::size_t(v)];
    }
    for (int v = 1; v <= 9; ++v) {
        if (counts[std::size_t(v)] >= 4)
            r.recurring.push_back(v);
    }

    r.apexIsBhagyank = apex == conductor(dob);
    r.apexIsMoolank = apex == _b(driver(dob));
    const std::vector<int> missing = loshuGrid(dob).missing;
    r.apexMissingInGrid = std::find(missing.begin(), missing.end(), apex) != missing.end();
    return r;
}

} // namespace numerology
