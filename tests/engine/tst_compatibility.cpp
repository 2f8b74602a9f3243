/*
 * Checks the compatibility score of two people from its inputs to its verdict. Fixed dates with
 * known life paths and drivers select the factor scores, which compatibilityDeep weights, scales
 * to 0-100, rounds and places in a band. With dates alone two factors take part; two non-empty
 * names add expression and soul urge. The fixture slot confirms the numbers of the dates on which
 * the score table rests, and the last slot sweeps many date pairs to see that no unexpected score
 * appears.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

namespace {

// Chosen for their numbers: (life path, driver)
const QDate lp1d1(2006, 1, 1);
const QDate lp1d2(2005, 1, 2);
const QDate lp2d1(2007, 1, 1);
const QDate lp2d4(2004, 1, 4);
const QDate lp4d2(2008, 1, 2);
const QDate lp6d2(2019, 1, 2);
const QDate lp1d6(2001, 1, 6);

} // namespace

class TestCompatibility : public QObject
{
    Q_OBJECT

private slots:
    // If the date reduction changes, this slot fails along with the score table and points to the
    // cause. Example: 2019-01-02 gives 2+0+1+9+1+2 = 15 -> 6, with driver 2.
    void fixtureDates()
    {
        const std::pair<QDate, std::pair<int, int>> dates[] = {
            {lp1d1, {1, 1}}, {lp1d2, {1, 2}}, {lp2d1, {2, 1}}, {lp2d4, {2, 4}},
            {lp4d2, {4, 2}}, {lp6d2, {6, 2}}, {lp1d6, {1, 6}}};
        for (const auto& [date, numbers] : dates) {
            QCOMPARE(lifePath(date), numbers.first);
            QCOMPARE(birthdayNumber(date), numbers.second);
        }
    }

    void score_data()
    {
        QTest::addColumn<QDate>("dobA");
        QTest::addColumn<QDate>("dobB");
        QTest::addColumn<QString>("nameA");
        QTest::addColumn<QString>("nameB");
        QTest::addColumn<QList<double>>("factorScores");
        QTest::addColumn<int>("score");
        QTest::addColumn<Band>("band");
        QTest::newRow("same numbers, no names")
            << lp1d1 << lp1d1 << QString() << QString() << QList<double>{1.0, 1.0} << 100
            << Band::Excellent;
        // Two factors carry weights 0.35 and 0.3, so the sum is divided by 0.65: (0.7 * 0.35 + 0.3
        // * 0.3) / 0.65 = 0.5154.
        QTest::newRow("0.7 and 0.3: 51.54") << lp1d2 << lp2d4 << QString() << QString()
                                            << QList<double>{0.7, 0.3} << 52 << Band::Workable;
        QTest::newRow("0.15 and 1.0: 54.23") << lp1d2 << lp6d2 << QString() << QString()
                                             << QList<double>{0.15, 1.0} << 54 << Band::Workable;
        // One name is not enough: with the second one empty, the name factors are left out.
        // Compared with the row above, it also shows that life path weighs more than driver.
        QTest::newRow("1.0 and 0.15: 60.77")
            << lp1d1 << lp1d6 << QStringLiteral("Asha") << QString() << QList<double>{1.0, 0.15}
            << 61 << Band::Workable;
        // Expressions 4 and 4, soul urges 2 and 4.
        QTest::newRow("80.5 rounds away from zero")
            << lp1d1 << lp1d2 << QStringLiteral("Aab") << QStringLiteral("Au")
            << QList<double>{1.0, 0.7, 1.0, 0.3} << 81 << Band::Excellent;
        // Exactly 95.5 in decimals, just below it in doubles.
        QTest::newRow("95.5 in decimals is 95 in doubles")
            << lp1d1 << lp1d1 << QStringLiteral("Ab") << QStringLiteral("Aas")
            << QList<double>{1.0, 1.0, 1.0, 0.7} << 95 << Band::Excellent;
        // 0.105 + 0.21 + 0.03 + 0.15 = 0.495. The band is taken from the rounded score 50; the raw
        // 49.5 would fall into Challenging.
        QTest::newRow("49.5 is Workable")
            << lp2d1 << lp4d2 << QStringLiteral("A") << QStringLiteral("An")
            << QList<double>{0.3, 0.7, 0.15, 1.0} << 50 << Band::Workable;
        // Non-empty names count as given even when no letter in them has a value, so four factors
        // take part: 0.245 + 0.09 + 0.2 + 0.15 = 0.685 -> 69.
        QTest::newRow("letterless names score 1.0 each")
            << lp1d2 << lp2d4 << QStringLiteral("123") << QStringLiteral("आशा")
            << QList<double>{0.7, 0.3, 1.0, 1.0} << 69 << Band::Strong;
        QTest::newRow("below 50 is Challenging")
            << lp1d6 << lp6d2 << QString() << QString() << QList<double>{0.15, 0.15} << 15
            << Band::Challenging;
    }
    void score()
    {
        QFETCH(QDate, dobA);
        QFETCH(QDate, dobB);
        QFETCH(QString, nameA);
        QFETCH(QString, nameB);
        QFETCH(QList<double>, factorScores);
        QFETCH(int, score);
        QFETCH(Band, band);
        const Compatibility c = compatibilityDeep(dobA, dobB, nameA, nameB);
        QCOMPARE(c.factors.size(), std::size_t(factorScores.size()));
        // The number of expected scores doubles as the expected flag: four factors mean that names
        // took part, two mean dates alone.
        QCOMPARE(c.hasNames, factorScores.size() == 4);
        for (qsizetype i = 0; i < factorScores.size(); ++i) {
            QCOMPARE(c.factors[std::size_t(i)].s, factorScores[i]);
            // Adding 0.5 before the cut to int keeps a product just below a whole number, as
            // doubles can give, from losing one percent.
            QCOMPARE(c.factors[std::size_t(i)].pct, int(factorScores[i] * 100 + 0.5));
        }
        QCOMPARE(c.score, score);
        QCOMPARE(c.band, band);
    }

    void factorNamesWeightsAndValues()
    {
        // The 29th reduces to driver 11 and the 2nd to driver 2, which brings a master number
        // against its own digit.
        const Compatibility c =
            compatibilityDeep(QDate(1990, 8, 29), QDate(1990, 8, 2), QStringLiteral("Zoe"),
                              QStringLiteral("Vira Budar"));
        const QStringList names{QStringLiteral("Life Path (Bhagyank)"),
                                QStringLiteral("Driver (Mulank)"), QStringLiteral("Expression"),
                                QStringLiteral("Soul Urge")};
        // The four weights add up to 1, so with names no rescaling is needed; the first two add up
        // to 0.65.
        const double weights[] = {0.35, 0.3, 0.2, 0.15};
        for (std::size_t i = 0; i < 4; ++i) {
            QCOMPARE(c.factors[i].name, names[qsizetype(i)]);
            QCOMPARE(c.factors[i].w, weights[i]);
        }
        // A master driver is reported as computed and matched as its digit.
        QCOMPARE(c.factors[1].a, 11);
        QCOMPARE(c.factors[1].b, 2);
        QCOMPARE(c.factors[1].s, 1.0);
        QCOMPARE(c.factors[1].pct, 100);
        // Zoe's soul urge 11 against Vira Budar's 5
        QCOMPARE(c.factors[3].a, 11);
        QCOMPARE(c.factors[3].b, 5);
    }

    // Tests both sides of each threshold: 80, 65 and 50 are the lowest scores of their bands.
    void bands_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<Band>("band");
        QTest::newRow("100") << 100 << Band::Excellent;
        QTest::newRow("80") << 80 << Band::Excellent;
        QTest::newRow("79") << 79 << Band::Strong;
        QTest::newRow("65") << 65 << Band::Strong;
        QTest::newRow("64") << 64 << Band::Workable;
        QTest::newRow("50") << 50 << Band::Workable;
        QTest::newRow("49") << 49 << Band::Challenging;
        QTest::newRow("0") << 0 << Band::Challenging;
    }
    void bands()
    {
        QFETCH(int, score);
        QFETCH(Band, band);
        QCOMPARE(compatibilityBand(score), band);
    }

    void dateOnlyScoresAreTheKnownSet()
    {
        // Every pair of date factor scores gives one of the sixteen documented scores.
        const QList<int> known{15, 22, 23, 30, 40, 45, 48, 52, 54, 61, 62, 68, 70, 84, 86, 100};
        QSet<int> seen;
        for (int lpA = 1; lpA <= 9; ++lpA) {
            for (int day = 1; day <= 28; ++day) {
                const QDate a(2000, 1, day);
                // Nine consecutive years take the life path of b through the nine digits, starting
                // at 6 for 2001-02-01, with a master number taken as its digit. The day stays 1,
                // so the driver of b is constantly 1.
                const QDate b(2000 + lpA, 2, 1);
                const int s = compatibilityDeep(a, b, QString(), QString()).score;
                QVERIFY2(known.contains(s), qPrintable(QString::number(s)));
                seen.insert(s);
            }
        }
        // Guards against a sweep that passes because it hits the same few scores again and again.
        // It does not ask for all sixteen, since b has one fixed driver.
        QVERIFY(seen.size() > 8);
    }
};

QTEST_APPLESS_MAIN(TestCompatibility)
#include "tst_compatibility.moc"
