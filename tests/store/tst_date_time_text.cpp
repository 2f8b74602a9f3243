/*
 * Checks that dates and times are written in one fixed text form and that several ISO-like
 * spellings are read back. Writing is compared with literal strings and with QDateTime's own
 * formatter. Reading is table-driven: Qt Test runs each test slot once per row of the slot that
 * has the same name plus _data. Accepted texts must give an exact value, and rejected ones an
 * empty result.
 */
#include "store/date_time_text.h"

#include <QTest>

using namespace numerology;

class TestDateTimeText : public QObject
{
    Q_OBJECT

private slots:
    void write()
    {
        QCOMPARE(writeDate(QDate(1990, 8, 15)), QStringLiteral("1990-08-15T00:00:00.000"));
        // Shorter numbers are padded with zeros: year 987 becomes 0987 here, and 42 ms becomes 042
        // below.
        QCOMPARE(writeDate(QDate(987, 9, 5)), QStringLiteral("0987-09-05T00:00:00.000"));
        QCOMPARE(writeDateTime(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7, 42))),
                 QStringLiteral("2026-12-15T09:05:07.042"));
    }

    // Every year the general formatter writes with four digits, written the same way.
    void writeAsTheGeneralFormatter_data()
    {
        QTest::addColumn<QDateTime>("at");
        // QDate has no year 0, so that row builds an invalid QDateTime; 28 February exists in the
        // other years listed.
        for (const int year : {1, 99, 987, 1990, 2026, 9999, 10000, 0, -44})
            QTest::addRow("%d", year) << QDateTime(QDate(year, 2, 28), QTime(23, 59, 58, 7));
        // toString() gives an empty string for an invalid value, so writeDateTime() must as well.
        QTest::newRow("invalid") << QDateTime();
    }
    void writeAsTheGeneralFormatter()
    {
        QFETCH(QDateTime, at);
        QCOMPARE(writeDateTime(at), at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    }

    void read_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDate d(1990, 8, 15);
        QTest::newRow("date only") << QStringLiteral("1990-08-15") << QDateTime(d, QTime(0, 0));
        QTest::newRow("written form")
            << QStringLiteral("1990-08-15T00:00:00.000") << QDateTime(d, QTime(0, 0));
        QTest::newRow("microseconds") << QStringLiteral("2026-12-15T09:05:07.042317")
                                      << QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7, 42));
        QTest::newRow("no seconds")
            << QStringLiteral("1990-08-15T10:20") << QDateTime(d, QTime(10, 20));
        // The clock reading is kept and the offset dropped. Converting 23:30-05:00 to UTC would
        // give 04:30 on 16 August, changing the date.
        QTest::newRow("zone is not applied")
            << QStringLiteral("1990-08-15T23:30:00-05:00") << QDateTime(d, QTime(23, 30));
        QTest::newRow("Z") << QStringLiteral("1990-08-15T00:00:00Z") << QDateTime(d, QTime(0, 0));
        QTest::newRow("basic form")
            << QStringLiteral("19900815T102030+0530") << QDateTime(d, QTime(10, 20, 30));
        QTest::newRow("space separator")
            << QStringLiteral("1990-08-15 10:20:30") << QDateTime(d, QTime(10, 20, 30));
        QTest::newRow("written form, space and comma")
            << QStringLiteral("1990-08-15 10:20:30,123") << QDateTime(d, QTime(10, 20, 30, 123));
        // The expected value is 00:00 on the same 15 August, not on the 16th.
        QTest::newRow("written form, 24:00 closes the day")
            << QStringLiteral("1990-08-15T24:00:00.000") << QDateTime(d, QTime(0, 0));
        // QTime cannot hold second 60, so 59 is expected and the date stays put.
        QTest::newRow("written form, leap second")
            << QStringLiteral("1990-08-15T23:59:60.000") << QDateTime(d, QTime(23, 59, 59));
        QTest::newRow("spaces around")
            << QStringLiteral(" 1990-08-15 ") << QDateTime(d, QTime(0, 0));
        // The digits are a decimal fraction: ",5" is half a second, 500 ms, not 5 ms.
        QTest::newRow("comma fraction")
            << QStringLiteral("1990-08-15T10:20:30,5") << QDateTime(d, QTime(10, 20, 30, 500));
    }
    void read()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto actual = readDateTime(text);
        // QVERIFY leaves the function on failure, so the dereference below runs only when there is
        // a value.
        QVERIFY(actual);
        QCOMPARE(*actual, expected);
        QCOMPARE(readDate(text).value(), expected.date());
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("words") << QStringLiteral("yesterday");
        QTest::newRow("30 February") << QStringLiteral("1990-02-30");
        QTest::newRow("month 13") << QStringLiteral("1990-13-01");
        QTest::newRow("hour 25") << QStringLiteral("1990-08-15T25:00");
        QTest::newRow("day first") << QStringLiteral("15-08-1990");
        QTest::newRow("trailing junk") << QStringLiteral("1990-08-15Tnoon");
        QTest::newRow("two-digit year") << QStringLiteral("90-08-15");
        QTest::newRow("written form, 29 February of a common year")
            << QStringLiteral("1990-02-29T00:00:00.000");
        QTest::newRow("written form, minute 60") << QStringLiteral("1990-08-15T10:60:00.000");
        // Partner of the accepted 24:00:00.000 row: one millisecond more must fail.
        QTest::newRow("written form, 24:00 and a bit") << QStringLiteral("1990-08-15T24:00:00.001");
        // The fourth character is a capital O, not a zero.
        QTest::newRow("written form, letter in the year") << QStringLiteral("199O-08-15");
        // These are Devanagari digits, which Unicode-aware digit checks accept; only the year uses
        // them.
        QTest::newRow("written form, other digits") << QStringLiteral("१९९०-08-15");
    }
    void rejects()
    {
        QFETCH(QString, text);
        QVERIFY(!readDateTime(text));
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestDateTimeText)
#include "tst_date_time_text.moc"
