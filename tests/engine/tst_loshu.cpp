/*
 * Checks the Lo Shu grid built from a birth date and the readings derived from its digit counts.
 * The rows of grid_data() feed grid(), which compares loshuGrid() with literal counts, gaps and
 * arrows and ties the destiny digit to lifePath(). The readings tests skip dates and hand a
 * DigitCounts straight to _gridReadings(), so that partly filled, full and empty grids can be set
 * up directly. Qt Test runs a slot once for each row that the slot with the same name plus _data
 * creates.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

namespace {

const QString intellect = QStringLiteral("Arrow of Intellect (mind & memory)");
const QString compassion = QStringLiteral("Arrow of Compassion (feeling & activity)");
const QString planner = QStringLiteral("Arrow of the Planner (order & method)");
const QString willpower = QStringLiteral("Arrow of Willpower (determination)");

// Counts are indexed by the digit itself, so the grid uses slots 1 to 9 and slot 0 stays zero
// unless listed. Value initialisation leaves unlisted digits at zero: {{4, 1}, {9, 1}} gives a
// grid holding only 4 and 9. A digit listed twice keeps its last count, because the loop assigns
// and does not add.
DigitCounts countsOf(std::initializer_list<std::pair<int, int>> pairs)
{
    DigitCounts c{};
    for (auto [n, count] : pairs)
        c[std::size_t(n)] = count;
    return c;
}

} // namespace

class TestLoshu : public QObject
{
    Q_OBJECT

private slots:
    // A count covers the non-zero digits of the date, one more for the destiny digit and, on day
    // 10, 20 or 30, one for the day's reduced digit. An arrow is a strength when its numbers are
    // all present and a weakness when all are missing. In the first row 2+5+1+2+1+9+9+0 = 29 -> 11
    // -> 2, and that 2 joins the two already in the date to make three.
    void grid_data()
    {
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<QStringList>("strengths");
        QTest::addColumn<QStringList>("weaknesses");
        QTest::addColumn<int>("destiny");
        // counts lists 1..9
        QTest::newRow("25 Dec 1990, total 29 passes 11")
            << QDate(1990, 12, 25) << QList<int>{2, 3, 0, 0, 1, 0, 0, 0, 2}
            << QList<int>{3, 4, 6, 7, 8} << QStringList{willpower} << QStringList{planner} << 2;
        // The date holds two 1s and the day 10 adds its reduced 1, which makes three. The only 4
        // is the destiny digit, 1+0+0+1+2 = 4.
        QTest::newRow("10 Jan 2000, day 10 adds a 1")
            << QDate(2000, 1, 10) << QList<int>{3, 1, 0, 1, 0, 0, 0, 0, 0}
            << QList<int>{3, 5, 6, 7, 8, 9} << QStringList{} << QStringList{compassion} << 4;
        // One 3 stands in the date, the day 30 adds the second and the digit sum 30 -> 3 adds the
        // third.
        QTest::newRow("30 Apr 1985, day 30 and destiny add 3s")
            << QDate(1985, 4, 30) << QList<int>{1, 0, 3, 1, 1, 0, 0, 1, 1} << QList<int>{2, 6, 7}
            << QStringList{planner, willpower}
            << QStringList{QStringLiteral("Arrow of Emotional Balance (relationships)")} << 3;
        QTest::newRow("5 Mar 1960, single-digit day adds nothing")
            << QDate(1960, 3, 5) << QList<int>{1, 0, 1, 0, 1, 2, 0, 0, 1} << QList<int>{2, 4, 7, 8}
            << QStringList{willpower} << QStringList{} << 6;
        // Four 2s stand in the date and the day 20 adds the fifth; their sum 8 is the destiny and
        // the only other number in the grid.
        QTest::newRow("20 Feb 2002, day 20 adds a 2")
            << QDate(2002, 2, 20) << QList<int>{0, 5, 0, 0, 0, 0, 0, 1, 0}
            << QList<int>{1, 3, 4, 5, 6, 7, 9} << QStringList{}
            << QStringList{compassion, willpower,
                           QStringLiteral("Arrow of Action (drive to complete)")}
            << 8;
        // 1, 2, 3, 6 and 9 are present: enough to touch each arrow without completing one, so both
        // lists stay empty.
        QTest::newRow("3 Jan 1960: every arrow partly filled")
            << QDate(1960, 1, 3) << QList<int>{2, 1, 1, 0, 0, 1, 0, 0, 1} << QList<int>{4, 5, 7, 8}
            << QStringList{} << QStringList{} << 2;
    }
    void grid()
    {
        QFETCH(QDate, dob);
        QFETCH(QList<int>, counts);
        QFETCH(QList<int>, missing);
        QFETCH(QStringList, strengths);
        QFETCH(QStringList, weaknesses);
        QFETCH(int, destiny);
        const LoshuGrid g = loshuGrid(dob);
        // The expected list starts at digit 1 while the grid is indexed by digit, hence the shift
        // by one.
        for (int n = 1; n <= 9; ++n)
            QCOMPARE(g.counts[std::size_t(n)], counts[n - 1]);
        QCOMPARE(QList<int>(g.missing.begin(), g.missing.end()), missing);
        // List comparison depends on order, so the rows also fix the order in which arrows are
        // reported.
        QCOMPARE(g.strengths, strengths);
        QCOMPARE(g.weaknesses, weaknesses);
        QCOMPARE(g.destiny, destiny);
        QCOMPARE(destiny, lifePath(dob));
        // present and missing split 1..9, and the destiny is always present
        QCOMPARE(g.present.size() + g.missing.size(), std::size_t(9));
        QVERIFY(std::find(g.missing.begin(), g.missing.end(), destiny) == g.missing.end());
        QCOMPARE(g.readings.numbers.size(), std::size_t(9));
    }

    void twoDigitDaysAddOnlyTheirDigits()
    {
        // Days 10, 20 and 30 are left out because they add an extra digit. For day 11 the string
        // 11011990 has six non-zero digits, so the grid must hold seven entries once the destiny
        // is counted.
        for (int day : {11, 12, 15, 19, 21, 25, 29, 31}) {
            const QDate dob(1990, 1, day);
            const LoshuGrid g = loshuGrid(dob);
            int total = 0;
            for (int n = 1; n <= 9; ++n)
                total += g.counts[std::size_t(n)];
            // non-zero digits of DD 01 1990 plus the destiny digit
            int nonZero = 0;
            for (QChar c : _ddmmyyyy(dob))
                nonZero += c != u'0';
            QCOMPARE(total, nonZero + 1);
        }
    }

    // The wording for digit 3 changes at a count of one and again at three: two reads like one,
    // and five reads like three.
    void readingsByCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("reading");
        QTest::newRow("missing")
            << 0
            << QStringLiteral(
                   "Imagination and memory need work — write things down and keep learning.");
        QTest::newRow("once") << 1 << QStringLiteral("A lively imagination and a good memory.");
        QTest::newRow("twice is still present")
            << 2 << QStringLiteral("A lively imagination and a good memory.");
        QTest::newRow("three times is strong")
            << 3
            << QStringLiteral("A very active mind — channel it or it scatters into daydreaming.");
        QTest::newRow("five times is strong")
            << 5
            << QStringLiteral("A very active mind — channel it or it scatters into daydreaming.");
    }
    void readingsByCount()
    {
        QFETCH(int, count);
        QFETCH(QString, reading);
        const GridReadings r = _gridReadings(countsOf({{3, count}}));
        // The numbers list is zero-based, so digit 3 sits at index 2.
        QCOMPARE(r.numbers[2].n, 3);
        QCOMPARE(r.numbers[2].count, count);
        QCOMPARE(r.numbers[2].governs, QStringLiteral("Imagination, mind & memory"));
        QCOMPARE(r.numbers[2].reading, reading);
    }

    void partlyFilledArrowHasNoEntryButItsPlaneDoes()
    {
        // 4 and 9 present, 2 missing; every other number present except 3,5,7
        const GridReadings r = _gridReadings(countsOf({{4, 1}, {9, 1}}));
        // The 4-9-2 line holds two of its three numbers, so it is neither a strength nor a lesson
        // and must not appear among the arrows.
        for (const ArrowReading& a : r.arrows)
            QVERIFY(a.name != intellect);
        QCOMPARE(r.horizontal.size(), std::size_t(3));
        QCOMPARE(r.vertical.size(), std::size_t(3));
        QCOMPARE(r.diagonal.size(), std::size_t(2));
        const PlaneReading& mental = r.horizontal[0];
        QCOMPARE(mental.name, QStringLiteral("Mental plane (4-9-2)"));
        QVERIFY(!mental.complete);
        QCOMPARE(mental.reading, QStringLiteral("the mind grows stronger with conscious training"));
        // With value_or a missing remedy shows up as an ordinary comparison failure instead of an
        // access to an empty optional.
        QCOMPARE(mental.remedy.value_or(QString()),
                 QStringLiteral(
                     "read daily, solve puzzles, plan on paper and keep learning something new"));
        // 3, 5 and 7 are all absent: the compassion arrow is reported as a lesson
        QCOMPARE(r.arrows.front().name, compassion);
        QVERIFY(!r.arrows.front().present);
        QCOMPARE(r.arrows.front().desc,
                 QStringLiteral("cultivate empathy and follow your feelings with action"));
    }

    void fullGrid()
    {
        DigitCounts all{};
        for (int n = 1; n <= 9; ++n)
            all[std::size_t(n)] = 1;
        const GridReadings r = _gridReadings(all);
        // Eight arrows match the three horizontal, three vertical and two diagonal planes.
        QCOMPARE(r.arrows.size(), std::size_t(8));
        for (const ArrowReading& a : r.arrows)
            QVERIFY(a.present);
        // Pointers let one loop walk the three plane lists without copying them. A complete plane
        // carries no remedy, unlike the partly filled mental plane in the test before.
        for (const auto* group : {&r.horizontal, &r.vertical, &r.diagonal}) {
            for (const PlaneReading& p : *group) {
                QVERIFY(p.complete);
                QVERIFY(!p.remedy.has_value());
            }
        }
        QCOMPARE(r.diagonal[0].name, QStringLiteral("Prosperity plane (4-5-6) — Rajyoga"));
        QCOMPARE(r.diagonal[0].reading,
                 QStringLiteral("a rare success line — steady effort rewarded with prosperity"));
    }

    void emptyGridReportsEveryArrowAsLesson()
    {
        const GridReadings r = _gridReadings(DigitCounts{});
        QCOMPARE(r.arrows.size(), std::size_t(8));
        // With no arrow skipped, the entries follow the order of arrowTable(), so the same index
        // can be used on both sides.
        for (std::size_t i = 0; i < r.arrows.size(); ++i) {
            QVERIFY(!r.arrows[i].present);
            QCOMPARE(r.arrows[i].name, arrowTable()[i].name);
        }
    }
};

// Generates a main() without an application object. The moc include has to come after the class,
// because a Q_OBJECT class declared in a source file needs its generated code in the same
// translation unit.
QTEST_APPLESS_MAIN(TestLoshu)
#include "tst_loshu.moc"
