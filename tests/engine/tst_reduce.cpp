/*
 * Checks the arithmetic under the readings, from digit reduction and letter filtering up to the
 * numbers of a date and a name. Dates become a digit string that is summed and reduced; names are
 * reduced to the letters A to Z, mapped to values 1 to 9, summed and reduced. The recurring
 * question is whether 11, 22 and 33 survive a reduction, so many rows are chosen to land on or
 * pass through them.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

class TestReduce : public QObject
{
    Q_OBJECT

private slots:
    void reduceNum_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<bool>("keepMaster");
        QTest::addColumn<int>("expected");
        QTest::newRow("zero") << qint64(0) << true << 0;
        QTest::newRow("single digit") << qint64(7) << true << 7;
        // The sign is ignored before reducing: 38 gives 3+8 = 11, which is kept.
        QTest::newRow("negative drops sign") << qint64(-38) << true << 11;
        QTest::newRow("38 keeps 11") << qint64(38) << true << 11;
        QTest::newRow("38 without masters") << qint64(38) << false << 2;
        QTest::newRow("33 kept") << qint64(33) << true << 33;
        QTest::newRow("33 dropped") << qint64(33) << false << 6;
        QTest::newRow("22 kept") << qint64(22) << true << 22;
        QTest::newRow("99") << qint64(99) << true << 9;
        // 2+9+9 = 20 -> 2. Passing near a master is not enough; an intermediate sum must equal one
        // to stop the reduction.
        QTest::newRow("299 passes 20, no master") << qint64(299) << true << 2;
        QTest::newRow("29 stops at 11") << qint64(29) << true << 11;
        QTest::newRow("10") << qint64(10) << true << 1;
        QTest::newRow("44 is no master") << qint64(44) << true << 8;
        // The magnitude of the smallest qint64 does not fit into qint64, so plain negation would
        // overflow. Its digits sum to 89, then 8+9 = 17 -> 8.
        QTest::newRow("most negative: 9223372036854775808 -> 89 -> 8")
            << std::numeric_limits<qint64>::min() << false << 8;
    }
    void reduceNum()
    {
        QFETCH(qint64, n);
        QFETCH(bool, keepMaster);
        QFETCH(int, expected);
        QCOMPARE(numerology::reduceNum(n, keepMaster), expected);
    }

    void baseDigit()
    {
        // _b() reduces to a single digit and does not stop at masters: 29 -> 11 -> 2, and -22
        // gives 4 without its sign.
        QCOMPARE(_b(29), 2);
        QCOMPARE(_b(11), 2);
        QCOMPARE(_b(0), 0);
        QCOMPARE(_b(-22), 4);
    }

    void ddmmyyyy_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected");
        QTest::newRow("1 Feb 1985") << QDate(1985, 2, 1) << QStringLiteral("01021985");
        QTest::newRow("1 Jan 2000") << QDate(2000, 1, 1) << QStringLiteral("01012000");
        // The year is padded to four digits, so the string has eight characters here as well. The
        // added zero leaves the digit sum unchanged.
        QTest::newRow("year 987 padded") << QDate(987, 9, 5) << QStringLiteral("05090987");
        QTest::newRow("29 Nov 1987") << QDate(1987, 11, 29) << QStringLiteral("29111987");
    }
    void ddmmyyyy()
    {
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        QCOMPARE(_ddmmyyyy(date), expected);
        QCOMPARE(_sumDigits(expected), _sumDigits(_ddmmyyyy(date)));
    }

    void sumDigits()
    {
        QCOMPARE(_sumDigits(QString()), 0);
        // This is a single pass without reduction: 2+9+1+1+1+9+8+7 stays 38.
        QCOMPARE(_sumDigits(QStringLiteral("29111987")), 38);
    }

    void letters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mixed case") << QStringLiteral("Zoe") << QStringLiteral("ZOE");
        QTest::newRow("hyphen and space drop")
            << QStringLiteral("anna-maria x") << QStringLiteral("ANNAMARIAX");
        QTest::newRow("digits and punctuation drop")
            << QStringLiteral("R2-D2, O'Neil!") << QStringLiteral("RDONEIL");
        // Accented letters are removed and not mapped to their base letter, so they add nothing to
        // a name's numbers.
        QTest::newRow("accented letters drop")
            << QStringLiteral("José Ünal") << QStringLiteral("JOSNAL");
        // Upper-casing has to come before the filter for A to Z. Filtering first would drop the
        // sharp s, the dotless i and the ligature, which only become plain letters when
        // upper-cased.
        QTest::newRow("sharp s upper-cases to SS")
            << QStringLiteral("Straße") << QStringLiteral("STRASSE");
        QTest::newRow("dotless i upper-cases to I")
            << QStringLiteral("ıyi") << QStringLiteral("IYI");
        QTest::newRow("fi ligature expands") << QStringLiteral("ﬁsh") << QStringLiteral("FISH");
        QTest::newRow("Devanagari only") << QStringLiteral("आशा रानी") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("fullwidth latin drops") << QStringLiteral("ＡＢ") << QString();
    }
    void letters()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(_letters(text), expected);
    }

    void pythagoreanTable()
    {
        // Values run through the alphabet in cycles of nine: A is 1, J is the tenth letter and
        // again 1, S the nineteenth and again 1. The last group has two letters because 26 is one
        // short of three full cycles.
        const char* byValue[9] = {"AJS", "BKT", "CLU", "DMV", "ENW", "FOX", "GPY", "HQZ", "IR"};
        int letters = 0;
        for (int v = 1; v <= 9; ++v) {
            for (QChar c : QString::fromLatin1(byValue[v - 1])) {
                QCOMPARE(_pyth(c), v);
                ++letters;
            }
        }
        // The tally makes sure that the groups above list 26 letters, so dropping one from a
        // string does not go unnoticed.
        QCOMPARE(letters, 26);
        // Lower case has no value here, so text must go through _letters() before its characters
        // are looked up.
        QCOMPARE(_pyth(u'a'), 0);
        QCOMPARE(_pyth(u'1'), 0);
        QCOMPARE(_pyth(QChar(0x00C9)), 0);
    }

    void dateNumbers_data()
    {
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<int>("lifePath");
        QTest::addColumn<int>("birthday");
        // Life path never keeps a master met on the way; the birthday number does.
        QTest::newRow("29 Nov 1987: 38 -> 11 -> 2") << QDate(1987, 11, 29) << 2 << 11;
        // The digits sum to 2+2+0+2+1+9+2+2 = 20 -> 2, while the day 22 is kept as the birthday
        // number.
        QTest::newRow("22 Feb 1922") << QDate(1922, 2, 22) << 2 << 22;
        QTest::newRow("1 Jan 2000") << QDate(2000, 1, 1) << 4 << 1;
        QTest::newRow("15 Aug 1990") << QDate(1990, 8, 15) << 6 << 6;
        QTest::newRow("day 10") << QDate(2000, 1, 10) << 4 << 1;
        QTest::newRow("day 11") << QDate(2000, 1, 11) << 5 << 11;
        QTest::newRow("day 13") << QDate(2000, 1, 13) << 7 << 4;
        QTest::newRow("day 14") << QDate(2000, 1, 14) << 8 << 5;
        // 1+6+0+1+2 = 10 -> 1 for the life path, and the day alone gives 1+6 = 7.
        QTest::newRow("day 16") << QDate(2000, 1, 16) << 1 << 7;
        QTest::newRow("day 19") << QDate(2000, 1, 19) << 4 << 1;
        QTest::newRow("day 20") << QDate(2000, 1, 20) << 5 << 2;
        QTest::newRow("day 28") << QDate(2000, 1, 28) << 4 << 1;
        QTest::newRow("day 29") << QDate(2000, 1, 29) << 5 << 11;
        QTest::newRow("day 30") << QDate(2000, 1, 30) << 6 << 3;
        QTest::newRow("digit sum 33 gives 6") << QDate(1960, 8, 9) << 6 << 9;
        QTest::newRow("digit sum 22 gives 4") << QDate(1962, 3, 1) << 4 << 1;
        QTest::newRow("digit sum 29 passes 11 to 2") << QDate(1969, 3, 1) << 2 << 1;
    }
    void dateNumbers()
    {
        QFETCH(QDate, dob);
        QFETCH(int, lifePath);
        QFETCH(int, birthday);
        // The qualified name is needed because the fetched local variable hides the function.
        // conductor() and driver() must agree with lifePath() and birthdayNumber().
        QCOMPARE(numerology::lifePath(dob), lifePath);
        QCOMPARE(conductor(dob), lifePath);
        QCOMPARE(birthdayNumber(dob), birthday);
        QCOMPARE(driver(dob), birthday);
    }

    void nameNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expression");
        QTest::addColumn<int>("soulUrge");
        QTest::addColumn<int>("personality");
        // Z is 8, O is 6 and E is 5. The total 19 -> 10 -> 1 is the expression, the vowels 6+5 =
        // 11 stay a master, and the consonant 8 is the personality.
        QTest::newRow("Zoe: soul urge keeps 11") << QStringLiteral("Zoe") << 1 << 11 << 8;
        QTest::newRow("Y is a consonant") << QStringLiteral("Y") << 7 << 0 << 7;
        // Without any letter A to Z the three numbers are 0, which does not occur as the result
        // for a name that has letters.
        QTest::newRow("empty") << QString() << 0 << 0 << 0;
        QTest::newRow("digits only") << QStringLiteral("12345") << 0 << 0 << 0;
        QTest::newRow("Devanagari") << QStringLiteral("आशा") << 0 << 0 << 0;
        QTest::newRow("Vira Budar") << QStringLiteral("Vira Budar") << 6 << 5 << 1;
        // The vowels sum to 13 -> 4, the consonants to 23 -> 5 and all letters to 36 -> 9. Case,
        // hyphen and space make no difference, as the next row shows.
        QTest::newRow("lower case hyphenated") << QStringLiteral("anna-maria") << 9 << 4 << 5;
        QTest::newRow("capitals with space") << QStringLiteral("ANNA MARIA") << 9 << 4 << 5;
    }
    void nameNumbers()
    {
        QFETCH(QString, name);
        QFETCH(int, expression);
        QFETCH(int, soulUrge);
        QFETCH(int, personality);
        QCOMPARE(expressionNumber(name), expression);
        QCOMPARE(numerology::soulUrge(name), soulUrge);
        QCOMPARE(numerology::personality(name), personality);
    }

    // Maturity adds the reduced life path and the expression, then reduces once more with masters
    // kept. The order matters: the date with digit sum 38 enters as 2 and not as 11, so adding 9
    // gives 11, whereas 11 + 9 = 20 would end at 2.
    void maturity()
    {
        // No letters: the maturity number is the life path.
        QCOMPARE(maturityNumber(QString(), QDate(1987, 11, 29)), 2);
        // Life path 6 + expression 6 = 12 -> 3.
        QCOMPARE(maturityNumber(QStringLiteral("Vira Budar"), QDate(1990, 8, 15)), 3);
        // Life path 2 + expression 9 keeps the master 11.
        QCOMPARE(maturityNumber(QStringLiteral("I"), QDate(1987, 11, 29)), 11);
    }
};

QTEST_APPLESS_MAIN(TestReduce)
#include "tst_reduce.moc"
