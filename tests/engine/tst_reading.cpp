/*
 * Checks the complete reading for a name and a birth date, first as a FullReading record and then
 * as an eight-line text. The record tests cover both the explicit year and the overload that takes
 * it from the clock. The text tests compare one whole reading literally, then look at the list of
 * missing numbers and at the effect of a label translator.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

namespace {

const QString page = QStringLiteral("https://family.example/static/numerology/");

} // namespace

class TestReading : public QObject
{
    Q_OBJECT

private slots:
    void fullReadingOfViraBudar()
    {
        // The birth digits sum to 33 -> 6 and the day gives 15 -> 6. The letters total 42 -> 6,
        // the vowels 14 -> 5 and the consonants 28 -> 10 -> 1; maturity is 6 + 6 = 12 -> 3.
        // Passing the year keeps the result independent of the clock.
        const FullReading r = fullReading(QStringLiteral("Vira Budar"), QDate(1990, 8, 15), 2031);
        QCOMPARE(r.lifePath, 6);
        QCOMPARE(r.birthday, 6);
        QCOMPARE(r.expression, 6);
        QCOMPARE(r.soulUrge, 5);
        QCOMPARE(r.personality, 1);
        QCOMPARE(r.chaldean, 7);
        QCOMPARE(r.maturity, 3);
        QCOMPARE(r.personalYear, personalYear(QDate(1990, 8, 15), 2031));
        QCOMPARE(r.year, 2031);
    }

    void clockWrapperUsesThisYear()
    {
        const FullReading r = fullReading(QStringLiteral("Asha"), QDate(1987, 9, 5));
        QCOMPARE(r.year, QDate::currentDate().year());
    }

    void dateFormats_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("dmy");
        QTest::newRow("5 Sep 1987")
            << QDate(1987, 9, 5) << QStringLiteral("1987-09-05") << QStringLiteral("05-09-1987");
        // Day and month are padded to two digits but the year is not, unlike in _ddmmyyyy(), which
        // pads it to four.
        QTest::newRow("year 987 is not padded")
            << QDate(987, 9, 5) << QStringLiteral("987-09-05") << QStringLiteral("05-09-987");
        QTest::newRow("31 Dec 2099")
            << QDate(2099, 12, 31) << QStringLiteral("2099-12-31") << QStringLiteral("31-12-2099");
    }
    void dateFormats()
    {
        QFETCH(QDate, date);
        QFETCH(QString, iso);
        QFETCH(QString, dmy);
        QCOMPARE(_iso(date), iso);
        QCOMPARE(_dmy(date), dmy);
    }

    void readingText()
    {
        // The namespace is spelled out because the slot of the same name hides the free function
        // inside this class. The spaces around the name must survive into the first line, since
        // the text does not trim them.
        const QString text =
            numerology::readingText(QStringLiteral(" Vira Budar "), QDate(1990, 8, 15), page);
        const QString expected =
            QStringLiteral("Numerology reading —  Vira Budar  (15-08-1990)\n"
                           "Life Path (Bhagyank): 6  ·  Driver (Mulank): 6\n"
                           "Expression (Destiny): 6  ·  Soul Urge (Heart's Desire): 5\n"
                           "Personality: 1  ·  Chaldean name number: 7\n"
                           "Ruling planet: Venus (Shukra)  ·  Lucky colour: Pink / White\n"
                           "Triangulum apex: 9  ·  Missing in Lo Shu: 2, 3, 4, 7\n"
                           "\n"
                           "Made with TAVI Numerology: https://family.example/static/numerology/");
        QCOMPARE(text, expected);
    }

    void missingNumbersJoined()
    {
        // 29 Nov 1987: digits 2 9 1 1 1 9 8 7 and destiny 2 leave 3, 4, 5 and 6 empty.
        const QString text =
            numerology::readingText(QStringLiteral("Zoe"), QDate(1987, 11, 29), page);
        // The line break in the searched text marks the end of the list, so an extra number after
        // 6 would fail.
        QVERIFY(text.contains(QStringLiteral("Missing in Lo Shu: 3, 4, 5, 6\n")));
    }

    void readingTextIsTranslatedLabelByLabel()
    {
        // Upper-casing makes it visible what passes through the translator: labels change, while
        // the name and the page address keep their case.
        const Translate upper = [](const QString& s) { return s.toUpper(); };
        const QString text =
            numerology::readingText(QStringLiteral("Asha"), QDate(1987, 9, 5), page, upper);
        const QStringList lines = text.split(u'\n');
        // Checked first, because a shorter list would make the index accesses below run out of
        // range. It also rules out a trailing line break, which would add a ninth, empty entry.
        QCOMPARE(lines.size(), 8);
        QVERIFY(lines[0].startsWith(QStringLiteral("NUMEROLOGY READING — Asha (05-09-1987)")));
        QVERIFY(lines[4].startsWith(QStringLiteral("RULING PLANET: ")));
        QVERIFY(lines[7].startsWith(QStringLiteral("MADE WITH TAVI NUMEROLOGY: ")));
        QVERIFY(lines[7].endsWith(page));
        QVERIFY(lines[6].isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestReading)
#include "tst_reading.moc"
