/*
 * Checks karmic debts and lessons, lucky targets and the remedies for numbers missing from the Lo
 * Shu grid. Debts are found in the unreduced totals of a date and a name, and lessons are the
 * letter values that a name lacks. Remedies take the missing list of loshuGrid() and look up the
 * planet row of each number. Small helpers flatten the results into Qt lists that can be compared
 * with the data rows.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

namespace {

// Copies into a QList so that the result has the same type as the data columns, which QCOMPARE
// requires; order and duplicates are kept.
QList<int> nums(const std::vector<int>& v)
{
    return QList<int>(v.begin(), v.end());
}

QList<int> debtNums(const Karmic& k)
{
    QList<int> out;
    for (const KarmicDebt& d : k.debts)
        out.append(d.num);
    return out;
}

// Runs through the debts in the same order as debtNums(), so entry i of both lists describes the
// same debt.
QStringList debtSources(const Karmic& k)
{
    QStringList out;
    for (const KarmicDebt& d : k.debts)
        out.append(d.source);
    return out;
}

QList<int> lessonNums(const Karmic& k)
{
    QList<int> out;
    for (const KarmicLesson& l : k.lessons)
        out.append(l.num);
    return out;
}

} // namespace

class TestRemedies : public QObject
{
    Q_OBJECT

private slots:
    void karmic_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<QList<int>>("debts");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QList<int>>("lessons");
        // The vowels total 9+1+3+1 = 14 before reduction, which is the debt; the reduced 5 would
        // no longer show it. The letters carry the values 1, 2, 3, 4 and 9, leaving 5 to 8 as
        // lessons.
        QTest::newRow("Vira Budar: soul urge 14")
            << QStringLiteral("Vira Budar") << QDate(1990, 8, 15) << QList<int>{14}
            << QStringList{QStringLiteral("Soul Urge")} << QList<int>{5, 6, 7, 8};
        QTest::newRow("no letters: every lesson, birthday 13")
            << QStringLiteral("123") << QDate(2000, 1, 13) << QList<int>{13}
            << QStringList{QStringLiteral("Birthday")} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        // 19 Jan 2000: life path total 1+9+1+2 = 13, birthday 19.
        QTest::newRow("two sources, two debts")
            << QString() << QDate(2000, 1, 19) << QList<int>{13, 19}
            << QStringList{QStringLiteral("Life Path"), QStringLiteral("Birthday")}
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        // 13 Jan 2009: life path total 1+3+1+2+9 = 16, birthday 13; "Lea": E+A = 6, L 3 -> 9.
        QTest::newRow("life path 16, birthday 13")
            << QStringLiteral("Lea") << QDate(2009, 1, 13) << QList<int>{16, 13}
            << QStringList{QStringLiteral("Life Path"), QStringLiteral("Birthday")}
            << QList<int>{2, 4, 6, 7, 8, 9};
        // 4 Jan 2000 sums to 7; "Ann Ann" letter sum 22 -> 4, no debt; birthday 4.
        QTest::newRow("no debt anywhere")
            << QStringLiteral("Ann Ann") << QDate(2000, 1, 4) << QList<int>{} << QStringList{}
            << QList<int>{2, 3, 4, 6, 7, 8, 9};
        // "Abcdefghi" carries every value 1..9 once: expression 45 -> 9, soul urge 1+5+9 = 15.
        QTest::newRow("every letter value carried")
            << QStringLiteral("Abcdefghi") << QDate(2000, 1, 4) << QList<int>{} << QStringList{}
            << QList<int>{};
        // 16 Jan 2006: life path total 1+6+1+2+6 = 16, and the birthday 16 again.
        QTest::newRow("same debt found twice is listed once")
            << QStringLiteral("Xxxxxxxxxx") << QDate(2006, 1, 16) << QList<int>{16}
            << QStringList{QStringLiteral("Life Path")} << QList<int>{1, 2, 3, 4, 5, 7, 8, 9};
    }
    void karmic()
    {
        QFETCH(QString, name);
        QFETCH(QDate, dob);
        QFETCH(QList<int>, debts);
        QFETCH(QStringList, sources);
        QFETCH(QList<int>, lessons);
        // The namespace is needed because the slot karmic() hides the function of the same name.
        // Debts are compared in order of discovery, life path before birthday, and not by size:
        // one row expects 16 before 13. When two sources give the same debt, the first one is
        // named.
        const Karmic k = numerology::karmic(name, dob);
        QCOMPARE(debtNums(k), debts);
        QCOMPARE(debtSources(k), sources);
        QCOMPARE(lessonNums(k), lessons);
    }

    void debtAndLessonTexts()
    {
        const Karmic k = numerology::karmic(QStringLiteral("Vira Budar"), QDate(1990, 8, 15));
        // These checks end the slot before at(0) could throw on an empty list.
        QVERIFY(!k.debts.empty());
        QVERIFY(!k.lessons.empty());
        QCOMPARE(k.debts.at(0).meaning,
                 QStringLiteral("Debt 14 to 5: misused freedom; the lesson is moderation, "
                                "discipline and adaptability."));
        // Lessons come in ascending order, so the first one belongs to 5, the lowest value missing
        // from this name.
        QCOMPARE(k.lessons.at(0).meaning,
                 QStringLiteral("Lesson 5: embrace change, freedom and adaptability wisely."));
    }

    void luckyTargets_data()
    {
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<int>("moolank");
        QTest::addColumn<int>("bhagyank");
        QTest::addColumn<QList<int>>("targets");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("planet");
        // Driver and life path are both 6 here, and 6 is listed once among the ascending targets.
        QTest::newRow("Vira Budar")
            << QDate(1990, 8, 15) << 6 << 6 << QList<int>{3, 5, 6, 9}
            << QStringLiteral("Pink / White") << QStringLiteral("Venus (Shukra)");
        // Born on the 11th: colour and planet of 2, friendly set of 2; life path 1+1+1+2 = 5.
        QTest::newRow("master driver 11")
            << QDate(2000, 1, 11) << 11 << 5 << QList<int>{1, 2, 3, 4, 5, 6}
            << QStringLiteral("White / Cream") << QStringLiteral("Moon (Chandra)");
        // moolank keeps the master 22, while colour, planet and targets go by 2+2 = 4. The life
        // path is 2+2+0+1+2 = 7.
        QTest::newRow("driver 22 counts as 4")
            << QDate(2000, 1, 22) << 22 << 7 << QList<int>{1, 4, 5, 6, 7}
            << QStringLiteral("Blue / Grey") << QStringLiteral("Rahu / Uranus");
    }
    void luckyTargets()
    {
        QFETCH(QDate, dob);
        QFETCH(int, moolank);
        QFETCH(int, bhagyank);
        QFETCH(QList<int>, targets);
        QFETCH(QString, color);
        QFETCH(QString, planet);
        const LuckyTargets l = numerology::luckyTargets(dob);
        QCOMPARE(l.moolank, moolank);
        QCOMPARE(l.bhagyank, bhagyank);
        QCOMPARE(nums(l.targets), targets);
        QCOMPARE(l.color, color);
        QCOMPARE(l.planet, planet);
    }

    void remediesForMissingNumbers()
    {
        const LoshuGrid g = loshuGrid(QDate(1990, 8, 15));
        // The parentheses around the list are needed because the preprocessor would otherwise
        // split the macro arguments at the commas inside the braces. Besides the date's 1, 5, 8
        // and 9 the grid holds the destiny 6, which leaves these four.
        QCOMPARE(nums(g.missing), (QList<int>{2, 3, 4, 7}));
        const std::vector<RemedyEntry> r = loshuRemedies(g.missing);
        QCOMPARE(r.size(), std::size_t(4));
        // Entries keep the order of the input, so r[0] belongs to 2, r[2] to 4 and r[3] to 7. The
        // dash for the metal of 4 means that there is none.
        QCOMPARE(r[0].n, 2);
        QCOMPARE(r[0].direction, QStringLiteral("South-West (SW)"));
        QCOMPARE(r[0].colour, QStringLiteral("White / Cream"));
        QCOMPARE(r[0].gem, QStringLiteral("Pearl"));
        QCOMPARE(r[0].planet, QStringLiteral("Moon (Chandra)"));
        QCOMPARE(r[2].metal, QStringLiteral("\u2014"));
        QCOMPARE(r[3].deity, QStringLiteral("Ketu"));
        QCOMPARE(r[3].mantra, QStringLiteral("Om Ketave Namah"));
        QVERIFY(loshuRemedies({}).empty());
        // Out-of-range numbers have no Vedic row and are skipped.
        QCOMPARE(loshuRemedies({0, 5}).size(), std::size_t(1));
    }

    void luckyCarriesTheWholeVedicRow()
    {
        const Lucky l = lucky(11);
        // lucky() and luckyTargets() can name different colours for the same master: 11 gives
        // White / Silver here, but White / Cream as the driver in the targets and in the remedy
        // for 2.
        QCOMPARE(l.color, QStringLiteral("White / Silver"));
        QCOMPARE(l.day, QStringLiteral("Monday"));
        QVERIFY(l.vedic);
        QCOMPARE(l.vedic->planet, QStringLiteral("Moon (Chandra)"));
        // Zero has no planet row, so the pointer is null and callers have to test it before
        // reading through it.
        QCOMPARE(lucky(0).vedic, nullptr);
    }
};

QTEST_APPLESS_MAIN(TestRemedies)
#include "tst_remedies.moc"
