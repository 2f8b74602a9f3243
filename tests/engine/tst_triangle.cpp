/*
 * Checks triangulumReading against triangles worked out in full: the eight digits of a date, then
 * rows in which each number is the single-digit root of two neighbours above, down to one number,
 * the apex. The same reading also carries the recurring digits and three flags that relate the
 * apex to the date's other numbers. The table test pins whole readings; two further tests pin one
 * more date and the reduction of a master number.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

using Rows = QList<QList<int>>;

class TestTriangle : public QObject
{
    Q_OBJECT

private slots:
    void triangle_data()
    {
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QList<int>>("recurring");
        QTest::addColumn<bool>("bhagyank");
        QTest::addColumn<bool>("moolank");
        QTest::addColumn<bool>("missingInGrid");
        // First step: 1+5=6, 5+0=5, 0+8=8, 8+1=9, 1+9=10 giving 1, 9+9=18 giving 9, 9+0=9. In
        // every row of this table the recurring digits are the non-zero ones that occur at least
        // four times between the first and the last line of the triangle; here those are 9, 1 and
        // 3.
        QTest::newRow("15 Aug 1990: no flags") << QDate(1990, 8, 15)
                                               << Rows{{1, 5, 0, 8, 1, 9, 9, 0},
                                                       {6, 5, 8, 9, 1, 9, 9},
                                                       {2, 4, 8, 1, 1, 9},
                                                       {6, 3, 9, 2, 1},
                                                       {9, 3, 2, 3},
                                                       {3, 5, 5},
                                                       {8, 1},
                                                       {9}}
                                               << QList<int>{1, 3, 9} << false << false << false;
        QTest::newRow("1 Jan 2000: apex is the Bhagyank, zeros not counted")
            << QDate(2000, 1, 1)
            << Rows{{0, 1, 0, 1, 2, 0, 0, 0},
                    {1, 1, 1, 3, 2, 0, 0},
                    {2, 2, 4, 5, 2, 0},
                    {4, 6, 9, 7, 2},
                    {1, 6, 7, 9},
                    {7, 4, 7},
                    {2, 2},
                    {4}}
            << QList<int>{1, 2, 7} << true << false << false;
        // The digits of the date sum to 4, so the grid holds only 1, 2 and 4, and the apex 7 is
        // not among them.
        QTest::newRow("10 Jan 2000: apex missing from the grid")
            << QDate(2000, 1, 10)
            << Rows{{1, 0, 0, 1, 2, 0, 0, 0},
                    {1, 0, 1, 3, 2, 0, 0},
                    {1, 1, 4, 5, 2, 0},
                    {2, 5, 9, 7, 2},
                    {7, 5, 7, 9},
                    {3, 3, 7},
                    {6, 1},
                    {7}}
            << QList<int>{1, 2, 7} << false << false << true;
    }
    void triangle()
    {
        QFETCH(QDate, dob);
        QFETCH(Rows, rows);
        QFETCH(QList<int>, recurring);
        QFETCH(bool, bhagyank);
        QFETCH(bool, moolank);
        QFETCH(bool, missingInGrid);
        const TriangleReading r = triangulumReading(dob);
        Rows actual;
        for (const auto& row : r.triangle.rows)
            actual.append(QList<int>(row.begin(), row.end()));
        QCOMPARE(actual, rows);
        QCOMPARE(r.triangle.apex, rows.last().first());
        QCOMPARE(QList<int>(r.recurring.begin(), r.recurring.end()), recurring);
        QCOMPARE(r.apexIsBhagyank, bhagyank);
        QCOMPARE(r.apexIsMoolank, moolank);
        QCOMPARE(r.apexMissingInGrid, missingInGrid);
    }

    void apexOf25December1990()
    {
        // The rows are 25121990, 7633199, 496419, 46151, 1766, 843, 37 and 1.
        const TriangleReading r = triangulumReading(QDate(1990, 12, 25));
        QCOMPARE(r.triangle.apex, 1);
        QCOMPARE(r.recurring, (std::vector<int>{1, 3, 4, 6, 9}));
    }

    void masterDriverCountsAsItsDigit()
    {
        // Find a date whose apex equals the reduced master driver 11 -> 2.
        for (QDate d(1990, 1, 11); d.year() < 1995; d = d.addDays(1)) {
            if (driver(d) != 11)
                continue;
            const TriangleReading r = triangulumReading(d);
            // The flag must be true for apex 2 and false for any other, though driver(d) itself is
            // 11 and could never equal a single digit.
            QCOMPARE(r.apexIsMoolank, r.triangle.apex == 2);
        }
    }
};

QTEST_APPLESS_MAIN(TestTriangle)
#include "tst_triangle.moc"
