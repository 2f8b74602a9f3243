/*
 * Checks the lookups that turn a number into a meaning row or a planet row, and the tables behind
 * them. meaning() finds separate rows for 11, 22 and 33, while vedic() reduces those to a single
 * digit first; both return null for zero. The lookup slots take their cases from data rows, and
 * the remaining slots inspect whole tables and single fields.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

class TestMeanings : public QObject
{
    Q_OBJECT

private slots:
    void meaningLookup_data()
    {
        // Cells are written as qint64(...) because their type must match the declared column type
        // exactly; a plain int literal would not.
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("title");
        QTest::newRow("1") << qint64(1) << QStringLiteral("The Leader");
        QTest::newRow("9") << qint64(9) << QStringLiteral("The Humanitarian");
        QTest::newRow("master 11 keeps its row")
            << qint64(11) << QStringLiteral("The Intuitive (Master 11)");
        QTest::newRow("master 22") << qint64(22) << QStringLiteral("The Master Builder (22)");
        QTest::newRow("master 33") << qint64(33) << QStringLiteral("The Master Teacher (33)");
        QTest::newRow("10 falls to 1") << qint64(10) << QStringLiteral("The Leader");
        QTest::newRow("19 falls to 1") << qint64(19) << QStringLiteral("The Leader");
        QTest::newRow("44 falls to 8") << qint64(44) << QStringLiteral("The Powerhouse");
        // Only an input that is itself 11, 22 or 33 finds a master row. Here 2+9 = 11 is a step on
        // the way, and the reduction goes on to 2.
        QTest::newRow("29 reduces past 11 to 2") << qint64(29) << QStringLiteral("The Diplomat");
    }
    void meaningLookup()
    {
        QFETCH(qint64, n);
        QFETCH(QString, title);
        const MeaningRow* row = meaning(n);
        // QVERIFY leaves the slot on failure, so a null row is not dereferenced below.
        QVERIFY(row);
        QCOMPARE(row->title, title);
    }

    void vedicLookup_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("planet");
        QTest::newRow("1") << qint64(1) << QStringLiteral("Sun (Surya)");
        QTest::newRow("11 is the Moon") << qint64(11) << QStringLiteral("Moon (Chandra)");
        // 2+2 = 4, so 22 shares the planet row of 4.
        QTest::newRow("22 is Rahu") << qint64(22) << QStringLiteral("Rahu / Uranus");
        QTest::newRow("33 is Venus") << qint64(33) << QStringLiteral("Venus (Shukra)");
        QTest::newRow("29 -> 11 -> 2") << qint64(29) << QStringLiteral("Moon (Chandra)");
        QTest::newRow("9") << qint64(9) << QStringLiteral("Mars (Mangal)");
    }
    void vedicLookup()
    {
        QFETCH(qint64, n);
        QFETCH(QString, planet);
        const VedicRow* row = vedic(n);
        QVERIFY(row);
        QCOMPARE(row->planet, planet);
    }

    void zeroHasNoRow()
    {
        QCOMPARE(meaning(0), nullptr);
        QCOMPARE(vedic(0), nullptr);
    }

    void tablesAreComplete()
    {
        // The twelve rows are 1 to 9 plus 11, 22 and 33. Nine are enough for planets, since the
        // masters fold into 2, 4 and 6.
        QCOMPARE(meaningTable().size(), std::size_t(12));
        QCOMPARE(vedicTable().size(), std::size_t(9));
        for (const MeaningRow& row : meaningTable()) {
            for (const QString& field :
                 {row.title, row.essence, row.strengths, row.watch, row.career, row.color, row.day})
                QVERIFY2(!field.isEmpty(), qPrintable(QString::number(row.number)));
        }
        for (int n = 1; n <= 9; ++n) {
            QCOMPARE(vedic(n)->number, n);
            QCOMPARE(meaning(n)->number, n);
        }
    }

    void emDashMeansNone()
    {
        // An absent value is stored as a dash, so isEmpty() would not detect it. The avoid field
        // is free text too and may carry a note after the number.
        QCOMPARE(vedic(4)->metal, QStringLiteral("\u2014"));
        QCOMPARE(vedic(5)->avoid, QStringLiteral("\u2014"));
        QCOMPARE(vedic(3)->avoid, QStringLiteral("6 (excess)"));
        QCOMPARE(vedic(7)->gem, QStringLiteral("Cat's Eye"));
    }
};

QTEST_APPLESS_MAIN(TestMeanings)
#include "tst_meanings.moc"
