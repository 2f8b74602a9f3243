/*
 * Checks the time-based numbers: personal year, month and day, the twelve-month forecast, and the
 * four life stages with their pinnacles and challenges. The cycles build on each other, the year
 * feeding the month and the month feeding the day, so an error in the year spreads into the later
 * slots. Master numbers survive in a personal year or a pinnacle but are reduced before the next
 * step uses them in a month or day. Forecast and stage rows are also compared with the standalone
 * note and theme lookups, so both routes must agree on the text.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

class TestCycles : public QObject
{
    Q_OBJECT

private slots:
    void personalYear_data()
    {
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<qint64>("year");
        QTest::addColumn<int>("expected");
        // Day 5 + month 5 + year 2026 -> 10 -> 1 gives 11, which is kept as a master number.
        QTest::newRow("5 May in 2026 stays 11") << QDate(1980, 5, 5) << qint64(2026) << 11;
        QTest::newRow("29 Nov in 2009: 11+11+11 = 33") << QDate(1987, 11, 29) << qint64(2009) << 33;
        QTest::newRow("year 0 counts as 0") << QDate(1980, 5, 4) << qint64(0) << 9;
        // The sign is dropped before the digits are summed, so -2026 gives the same 11 as 2026.
        QTest::newRow("negative year counts its absolute value")
            << QDate(1980, 5, 5) << qint64(-2026) << 11;
        QTest::newRow("22nd keeps 22") << QDate(1980, 1, 22) << qint64(2000) << 7;
        // Day 15 -> 6, month 8 and year 2026 -> 1 add up to 15 -> 6.
        QTest::newRow("15 Aug in 2026") << QDate(1990, 8, 15) << qint64(2026) << 6;
    }
    void personalYear()
    {
        QFETCH(QDate, dob);
        QFETCH(qint64, year);
        QFETCH(int, expected);
        QCOMPARE(numerology::personalYear(dob, year), expected);
    }

    void personalMonthAndDay()
    {
        const QDate nov29(1987, 11, 29);
        // The personal year 33 is first reduced to 6, then January adds 1.
        QCOMPARE(personalMonth(nov29, 2009, 1), 7);
        const QDate may5(1980, 5, 5);
        // personal year 11 and September: 2 + 9 = 11 is reduced to 2
        QCOMPARE(personalMonth(may5, 2026, 9), 2);
        // October, November and December count as 1, 2 and 3
        QCOMPARE(personalMonth(may5, 2026, 10), 3);
        QCOMPARE(personalMonth(may5, 2026, 11), 4);
        QCOMPARE(personalMonth(may5, 2026, 12), 5);
        // the 29th counts as 2: May 2026 is month 7, so 7 + 2 = 9; September is 2, so 4
        QCOMPARE(personalDay(may5, QDate(2026, 5, 29)), 9);
        QCOMPARE(personalDay(may5, QDate(2026, 9, 29)), 4);
    }

    void monthForecast()
    {
        const QDate dob(1980, 5, 5);
        // The forecast year and today's year differ on purpose, so that mixing them up shows in
        // the results.
        const MonthForecast f = numerology::monthForecast(dob, 2026, QDate(2031, 3, 14));
        QCOMPARE(f.personalYear, 11);
        QCOMPARE(f.rows.size(), std::size_t(12));
        // The personal year 11 enters as 2, so January is 3 and July 9. August wraps to 1,
        // September's 11 becomes 2, and October restarts with month value 1: 2 + 1 = 3.
        const int expected[12] = {3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5};
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(f.rows[std::size_t(i)].num, expected[i]);
            QCOMPARE(f.rows[std::size_t(i)].note, cycleNote(expected[i]));
        }
        QCOMPARE(f.rows[0].month, QStringLiteral("Jan"));
        QCOMPARE(f.rows[11].month, QStringLiteral("Dec"));
        QCOMPARE(f.rows[0].note, QStringLiteral("Express — social, creative, communicate."));
        // The current month and day follow today, not the chosen year.
        QCOMPARE(f.curMonth, personalMonth(dob, 2031, 3));
        QCOMPARE(f.curDay, personalDay(dob, QDate(2031, 3, 14)));
        QCOMPARE(f.curMonthNote, cycleNote(f.curMonth));
        QCOMPARE(f.curDayNote, cycleNote(f.curDay));
    }

    void pinnacles_data()
    {
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<QList<int>>("pinnacles");
        QTest::addColumn<QList<int>>("challenges");
        QTest::addColumn<QStringList>("ages");
        // Month 8, day 15 -> 6, year 1990 -> 1. Pinnacles: 8+6 = 14 -> 5, 6+1 = 7, 5+7 = 12 -> 3,
        // 8+1 = 9. Challenges are differences: 8-6 = 2, 6-1 = 5, 5-2 = 3, 8-1 = 7. The first stage
        // ends at 36 minus life path 6 = 30, and the next two last nine years each.
        QTest::newRow("15 Aug 1990")
            << QDate(1990, 8, 15) << QList<int>{5, 7, 3, 9} << QList<int>{2, 5, 3, 7}
            << QStringList{QStringLiteral("0-30"), QStringLiteral("31-39"), QStringLiteral("40-48"),
                           QStringLiteral("49+")};
        // Equal month, day and year digits make each difference 0, so 0 is a valid challenge.
        QTest::newRow("2 Feb 2000: no challenges")
            << QDate(2000, 2, 2) << QList<int>{4, 4, 8, 4} << QList<int>{0, 0, 0, 0}
            << QStringList{QStringLiteral("0-30"), QStringLiteral("31-39"), QStringLiteral("40-48"),
                           QStringLiteral("49+")};
        QTest::newRow("life path 9")
            << QDate(1990, 8, 18) << QList<int>{8, 1, 9, 9} << QList<int>{1, 8, 7, 7}
            << QStringList{QStringLiteral("0-27"), QStringLiteral("28-36"), QStringLiteral("37-45"),
                           QStringLiteral("46+")};
        // 2 + 9 = 11 stays unreduced as a pinnacle. Life path 3 moves the end of the first stage
        // to 36 - 3 = 33.
        QTest::newRow("pinnacle 11 kept")
            << QDate(1990, 2, 9) << QList<int>{11, 1, 3, 3} << QList<int>{7, 8, 1, 1}
            << QStringList{QStringLiteral("0-33"), QStringLiteral("34-42"), QStringLiteral("43-51"),
                           QStringLiteral("52+")};
    }
    void pinnacles()
    {
        QFETCH(QDate, dob);
        QFETCH(QList<int>, pinnacles);
        QFETCH(QList<int>, challenges);
        QFETCH(QStringList, ages);
        const Pinnacles p = pinnaclesChallenges(dob);
        QCOMPARE(p.stages.size(), std::size_t(4));
        for (int i = 0; i < 4; ++i) {
            const Stage& s = p.stages[std::size_t(i)];
            QCOMPARE(s.stage, i + 1);
            QCOMPARE(s.pinnacle, pinnacles[i]);
            QCOMPARE(s.challenge, challenges[i]);
            QCOMPARE(s.age, ages[i]);
            // The last stage is open-ended: it has no upper age and its label ends in a plus sign.
            QCOMPARE(s.to.has_value(), i < 3);
            QCOMPARE(s.pinnacleTheme, pinnacleTheme(s.pinnacle));
            QCOMPARE(s.challengeTheme, challengeTheme(s.challenge));
        }
    }

    void themes()
    {
        QCOMPARE(pinnacleTheme(11),
                 QStringLiteral("Inspiration (Master 11) — intuition, spiritual leadership."));
        QCOMPARE(challengeTheme(0),
                 QStringLiteral("No specific challenge — all-round balance; use your free will."));
        // Numbers without a theme give an empty text. 10 would have been reduced to 1, and a
        // difference between two digits from 1 to 9 is at most 8.
        QVERIFY(pinnacleTheme(10).isEmpty());
        QVERIFY(challengeTheme(9).isEmpty());
        const Pinnacles p = pinnaclesChallenges(QDate(1990, 2, 9));
        QCOMPARE(p.stages[0].pinnacleTheme, pinnacleTheme(11));
        QCOMPARE(p.stages[0].from, 0);
        QCOMPARE(p.stages[3].from, 52);
    }
};

QTEST_APPLESS_MAIN(TestCycles)
#include "tst_cycles.moc"
