/*
 * Pins the arithmetic that turns names, numbers and birth dates into roots, and the rules that
 * judge those roots. Letters and digits are added up, the total is reduced digit by digit, and the
 * root is then looked up for a verdict and compared with lucky targets or a harmony group. Most
 * tests are tables whose rows give the input and each intermediate result, so a failure shows at
 * which step the sum went wrong. The functions are called with plain values and the tests share
 * only a constant, so their order does not matter.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

namespace {

// The lucky roots for the birth date 1990-08-15, the same list that nameCorrection expects for it:
// the friendly set of 6.
const std::vector<int> viraTargets{3, 5, 6, 9};

} // namespace

class TestAlignment : public QObject
{
    Q_OBJECT

private slots:
    void friendlySets_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QList<int>>("set");
        QTest::newRow("1") << qint64(1) << QList<int>{1, 2, 3, 5, 9};
        QTest::newRow("2") << qint64(2) << QList<int>{1, 2, 3, 5};
        QTest::newRow("3 ignores (excess)") << qint64(3) << QList<int>{1, 3, 6, 9};
        QTest::newRow("4") << qint64(4) << QList<int>{1, 4, 5, 6, 7};
        QTest::newRow("5") << qint64(5) << QList<int>{1, 4, 5, 6};
        QTest::newRow("6") << qint64(6) << QList<int>{3, 5, 6, 9};
        QTest::newRow("7") << qint64(7) << QList<int>{1, 4, 5, 7};
        QTest::newRow("8 holds itself though it avoids 8") << qint64(8) << QList<int>{3, 5, 6, 8};
        QTest::newRow("9") << qint64(9) << QList<int>{1, 3, 9};
        // Without a row of its own, a number is friendly only with itself.
        QTest::newRow("0 has no row") << qint64(0) << QList<int>{0};
        QTest::newRow("11 is 2") << qint64(11) << QList<int>{1, 2, 3, 5};
        // Reduction goes on until one digit is left: 2 + 9 = 11, then 1 + 1 = 2. The master number
        // 11 is not kept here.
        QTest::newRow("29 is 2") << qint64(29) << QList<int>{1, 2, 3, 5};
    }
    void friendlySets()
    {
        QFETCH(qint64, n);
        QFETCH(QList<int>, set);
        // A std::set comes out in ascending order, so the expected lists have to be written that
        // way too.
        const std::set<int> actual = _friendlySet(n);
        QCOMPARE(QList<int>(actual.begin(), actual.end()), set);
    }

    void matchTable()
    {
        // The table is symmetric, with 1 for equal numbers. 0.7 stands wherever either number is
        // in the other's friendly set: the set of 4 holds 1 while the set of 1 lacks 4, and still
        // both orders give 0.7. A change to one friendly set can therefore change a row and a
        // column here.
        const double table[9][9] = {
            {1, 0.7, 0.7, 0.7, 0.7, 0.15, 0.7, 0.15, 0.7},
            {0.7, 1, 0.7, 0.3, 0.7, 0.15, 0.15, 0.15, 0.15},
            {0.7, 0.7, 1, 0.3, 0.3, 0.7, 0.15, 0.7, 0.7},
            {0.7, 0.3, 0.3, 1, 0.7, 0.7, 0.7, 0.15, 0.15},
            {0.7, 0.7, 0.3, 0.7, 1, 0.7, 0.7, 0.7, 0.15},
            {0.15, 0.15, 0.7, 0.7, 0.7, 1, 0.3, 0.7, 0.7},
            {0.7, 0.15, 0.15, 0.7, 0.7, 0.3, 1, 0.3, 0.3},
            {0.15, 0.15, 0.7, 0.15, 0.7, 0.7, 0.3, 1, 0.3},
            {0.7, 0.15, 0.7, 0.15, 0.15, 0.7, 0.3, 0.3, 1},
        };
        // The numbers start at 1 and the indexes at 0, so the pair 4 and 1 is found at
        // table[3][0].
        for (int a = 1; a <= 9; ++a) {
            for (int b = 1; b <= 9; ++b)
                QCOMPARE(_match(a, b), table[a - 1][b - 1]);
        }
    }

    void matchSpecialCases()
    {
        // Master numbers are reduced before they are compared: 11 becomes 2 and 22 becomes 4,
        // which makes each pair equal.
        QCOMPARE(_match(11, 2), 1.0);
        QCOMPARE(_match(22, 4), 1.0);
        // Zero fully matches itself, but it is in no other number's friendly set, so these pairs
        // stay below 0.7.
        QCOMPARE(_match(0, 0), 1.0);
        QCOMPARE(_match(0, 1), 0.3);
        QCOMPARE(_match(0, 2), 0.3);
        QCOMPARE(_match(0, 3), 0.15);
        QCOMPARE(_match(9, 0), 0.15);
    }

    void align_data()
    {
        QTest::addColumn<bool>("asName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("root");
        QTest::addColumn<Band>("band");
        QTest::addColumn<bool>("aligned");
        // The digits add up to 45, and 4 + 5 = 9 is among the targets.
        QTest::newRow("ten digits")
            << false << QStringLiteral("9876543210") << 45 << 9 << Band::Favourable << true;
        QTest::newRow("plus and spacing ignored")
            << false << QStringLiteral("+98 765-432 (10)") << 45 << 9 << Band::Favourable << true;
        // Only 2 + 6 + 1 + 2 + 3 + 4 = 18 counts; the letters add nothing, unlike in the name
        // check.
        QTest::newRow("letters ignored by the number check")
            << false << QStringLiteral("HR26 AB 1234") << 18 << 9 << Band::Favourable << true;
        QTest::newRow("root 4 is caution, not lucky")
            << false << QStringLiteral("13") << 4 << 4 << Band::Caution << false;
        // The letters give 25 in the Chaldean values and the digit adds 7: 32, then 3 + 2 = 5.
        QTest::newRow("name with a digit")
            << true << QStringLiteral("Vira Budar 7") << 32 << 5 << Band::Favourable << true;
        // The letters give 23 and the digits 6, so 29 goes through 11 to 2. The band is favourable
        // although 2 is not a target: the band depends on the root alone, aligned on the targets.
        QTest::newRow("Shop 24 counts its digits")
            << true << QStringLiteral("Shop 24") << 29 << 2 << Band::Favourable << false;
        // The dot counts for nothing: 10 for asha, 9 for rani and 13 for the digits make 32.
        QTest::newRow("e-mail user name")
            << true << QStringLiteral("asha.rani85") << 32 << 5 << Band::Favourable << true;
        // With nothing to add up, the root stays 0 and no target is met, but there is still a
        // verdict to show.
        QTest::newRow("zeros only: neutral root 0")
            << false << QStringLiteral("0000") << 0 << 0 << Band::Neutral << false;
        QTest::newRow("symbols only: neutral root 0")
            << true << QStringLiteral("@#!") << 0 << 0 << Band::Neutral << false;
    }
    void align()
    {
        QFETCH(bool, asName);
        QFETCH(QString, text);
        QFETCH(int, total);
        QFETCH(int, root);
        QFETCH(Band, band);
        QFETCH(bool, aligned);
        const Alignment a = asName ? alignName(text, viraTargets) : alignNumber(text, viraTargets);
        QCOMPARE(a.total, total);
        QCOMPARE(a.root, root);
        QCOMPARE(a.band, band);
        QCOMPARE(a.aligned, aligned);
        // Checked apart from the next line, which would also pass if both texts were empty.
        QVERIFY(!a.verdict.isEmpty());
        QCOMPARE(a.verdict, rootVerdict(root).verdict);
    }

    void emptyTargetsNeverAlign()
    {
        // The same number is aligned with viraTargets above, so it is the empty list that makes
        // the difference.
        QVERIFY(!alignNumber(QStringLiteral("9876543210"), {}).aligned);
        QVERIFY(!alignName(QStringLiteral("Vira"), {}).aligned);
    }

    void verdicts()
    {
        QCOMPARE(rootVerdict(7).band, Band::Neutral);
        QCOMPARE(rootVerdict(8).band, Band::Caution);
        QCOMPARE(rootVerdict(5).verdict,
                 QStringLiteral(
                     "Movement, sales & popularity — one of the best for business & phones."));
        QCOMPARE(rootVerdict(0).band, Band::Neutral);
    }

    // The words the dump and the PDF report request carry for each band.
    void bandTexts_data()
    {
        QTest::addColumn<Band>("band");
        QTest::addColumn<QString>("text");
        // The spelling is part of the contract: the first three are lower case, the last four
        // start with a capital.
        QTest::newRow("favourable") << Band::Favourable << QStringLiteral("favourable");
        QTest::newRow("neutral") << Band::Neutral << QStringLiteral("neutral");
        QTest::newRow("caution") << Band::Caution << QStringLiteral("caution");
        QTest::newRow("Excellent") << Band::Excellent << QStringLiteral("Excellent");
        QTest::newRow("Strong") << Band::Strong << QStringLiteral("Strong");
        QTest::newRow("Workable") << Band::Workable << QStringLiteral("Workable");
        QTest::newRow("Challenging") << Band::Challenging << QStringLiteral("Challenging");
    }
    void bandTexts()
    {
        QFETCH(Band, band);
        QFETCH(QString, text);
        QCOMPARE(bandText(band), text);
    }

    void nameCorrection_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<int>("chaldeanRoot");
        QTest::addColumn<int>("expressionRoot");
        QTest::addColumn<int>("driver");
        QTest::addColumn<int>("conductor");
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<bool>("aligned");
        // One lucky root is enough. The Chaldean 25 gives 7, which is no target, but the
        // Pythagorean 42 gives 6, which is.
        QTest::newRow("Vira Budar: aligned through the expression")
            << QStringLiteral("Vira Budar") << QDate(1990, 8, 15) << 7 << 6 << 6 << 6
            << QList<int>{3, 5, 6, 9} << true;
        // "Kit": Chaldean K2 I1 T4 = 7, Pythagorean K2 I9 T2 = 13 -> 4; lucky roots of 6 miss both.
        QTest::newRow("neither root is lucky") << QStringLiteral("Kit") << QDate(1990, 8, 15) << 7
                                               << 4 << 6 << 6 << QList<int>{3, 5, 6, 9} << false;
        // Driver 11 keeps its value but brings the friendly set of 2.
        QTest::newRow("master driver") << QStringLiteral("Kit") << QDate(2000, 1, 29) << 7 << 4
                                       << 11 << 5 << QList<int>{1, 2, 3, 4, 5, 6} << true;
        // "Zoe ab": Pythagorean 8+6+5+1+2 = 22 stays 22; Chaldean 7+7+5+1+2 = 22 -> 4.
        QTest::newRow("master expression stays 22")
            << QStringLiteral("Zoe ab") << QDate(1990, 8, 15) << 4 << 22 << 6 << 6
            << QList<int>{3, 5, 6, 9} << false;
    }
    void nameCorrection()
    {
        QFETCH(QString, name);
        QFETCH(QDate, dob);
        QFETCH(int, chaldeanRoot);
        QFETCH(int, expressionRoot);
        QFETCH(int, driver);
        QFETCH(int, conductor);
        QFETCH(QList<int>, targets);
        QFETCH(bool, aligned);
        // The qualifier is needed because the test slot has the same name and would hide the
        // function; the tests below do the same.
        const NameCorrection c = numerology::nameCorrection(name, dob);
        QCOMPARE(c.chaldeanRoot, chaldeanRoot);
        QCOMPARE(c.expressionRoot, expressionRoot);
        QCOMPARE(c.driver, driver);
        QCOMPARE(c.conductor, conductor);
        QCOMPARE(QList<int>(c.targets.begin(), c.targets.end()), targets);
        QCOMPARE(c.aligned, aligned);
        // Both openings are checked, so the tip has to follow the flag in either case.
        QCOMPARE(c.tip.startsWith(QStringLiteral("Your name already resonates")), aligned);
        QCOMPARE(c.tip.startsWith(QStringLiteral("Aim your name Chaldean total")), !aligned);
    }

    void nameLuck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<int>("expression");
        QTest::addColumn<int>("lifePath");
        QTest::addColumn<bool>("aligned");
        QTest::addColumn<QString>("friendly");
        QTest::newRow("Vira Budar") << QStringLiteral("Vira Budar") << QDate(1990, 8, 15) << 6 << 6
                                    << true << QStringLiteral("3, 5, 6, 9");
        // The letters give 2 + 9 = 11, which stays 11 in the result but counts as 2 for the
        // harmony group {2, 4, 8} of life path 8. The friendly text plays no part in that: it
        // lists neither 2 nor, unlike _friendlySet(8), the 8 itself.
        QTest::newRow("expression 11 with life path 8")
            << QStringLiteral("Bi") << QDate(1990, 8, 17) << 11 << 8 << true
            << QStringLiteral("3, 5, 6");
        QTest::newRow("different group") << QStringLiteral("A") << QDate(1990, 8, 15) << 1 << 6
                                         << false << QStringLiteral("3, 5, 6, 9");
        // These are Devanagari digits. With no letter to count, the expression is 0, which belongs
        // to no harmony group.
        QTest::newRow("no letters never aligns") << QStringLiteral("१२३") << QDate(1990, 8, 15) << 0
                                                 << 6 << false << QStringLiteral("3, 5, 6, 9");
    }
    void nameLuck()
    {
        QFETCH(QString, name);
        QFETCH(QDate, dob);
        QFETCH(int, expression);
        QFETCH(int, lifePath);
        QFETCH(bool, aligned);
        QFETCH(QString, friendly);
        const NameLuck l = numerology::nameLuck(name, dob);
        QCOMPARE(l.expression, expression);
        QCOMPARE(l.lifePath, lifePath);
        QCOMPARE(l.aligned, aligned);
        QCOMPARE(l.friendly, friendly);
    }

    void businessName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("root");
        QTest::addColumn<Band>("band");
        // 25 for the first word and 21 for the second make 46, then 10, then 1.
        QTest::newRow("Sunrise Traders")
            << QStringLiteral("Sunrise Traders") << 46 << 1 << Band::Favourable;
        // The digits are left out here, so the total is 23, where alignName makes 29 of the same
        // text.
        QTest::newRow("Shop 24 counts only letters")
            << QStringLiteral("Shop 24") << 23 << 5 << Band::Favourable;
        QTest::newRow("digits only: root 0") << QStringLiteral("2424") << 0 << 0 << Band::Neutral;
    }
    void businessName()
    {
        QFETCH(QString, name);
        QFETCH(int, total);
        QFETCH(int, root);
        QFETCH(Band, band);
        const BusinessName b = numerology::businessName(name);
        QCOMPARE(b.total, total);
        QCOMPARE(b.root, root);
        QCOMPARE(b.band, band);
        QCOMPARE(b.verdict, rootVerdict(root).verdict);
    }

    void mobileNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<int>("digits");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("root");
        QTest::addColumn<bool>("harmony");
        // Root 9 shares the group {3, 6, 9} with driver 6, the root of day 15.
        QTest::newRow("ten digits, driver 6")
            << QStringLiteral("9876543210") << QDate(1990, 8, 15) << 10 << 45 << 9 << true;
        QTest::newRow("spaces and plus")
            << QStringLiteral("+98765 43210") << QDate(1990, 8, 15) << 10 << 45 << 9 << true;
        // The 9 and 1 of the prefix add 10, which moves the root from 9 to 1 and out of the
        // driver's group. The caller's choice to include a country code thus changes the result.
        QTest::newRow("country code adds")
            << QStringLiteral("+91 98765 43210") << QDate(1990, 8, 15) << 12 << 55 << 1 << false;
        // Driver 11 counts as 2: roots 2, 4 and 8 harmonise.
        QTest::newRow("root 4 with driver 11")
            << QStringLiteral("22") << QDate(1990, 8, 29) << 2 << 4 << 4 << true;
        QTest::newRow("root 1 with driver 11")
            << QStringLiteral("10") << QDate(1990, 8, 29) << 2 << 1 << 1 << false;
        // The zeros count as digits but add nothing, and root 0 harmonises with no driver.
        QTest::newRow("zeros only")
            << QStringLiteral("000") << QDate(1990, 8, 15) << 3 << 0 << 0 << false;
    }
    void mobileNumber()
    {
        QFETCH(QString, text);
        QFETCH(QDate, dob);
        QFETCH(int, digits);
        QFETCH(int, total);
        QFETCH(int, root);
        QFETCH(bool, harmony);
        const MobileNumber m = numerology::mobileNumber(text, dob);
        QCOMPARE(m.digits, digits);
        QCOMPARE(m.total, total);
        QCOMPARE(m.root, root);
        QCOMPARE(m.harmony, harmony);
        QCOMPARE(m.band, rootVerdict(root).band);
    }

    void harmonyGroups()
    {
        // The three groups share out 1 to 9 with no overlap, so any root from 1 to 9 has exactly
        // one group. Zero gets an empty one, which is why it never harmonises.
        QCOMPARE(harmonyGroup(5), (std::set<int>{1, 5, 7}));
        QCOMPARE(harmonyGroup(8), (std::set<int>{2, 4, 8}));
        QCOMPARE(harmonyGroup(6), (std::set<int>{3, 6, 9}));
        QVERIFY(harmonyGroup(0).empty());
    }
};

// Nothing here needs an event loop or an application object, so none is created.
QTEST_APPLESS_MAIN(TestAlignment)
#include "tst_alignment.moc"
