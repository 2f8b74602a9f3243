/*
 * Checks how an item such as a phone number or plate is judged against a person. checkContext
 * first turns a name and birth date into lucky numbers, missing grid numbers and a name root;
 * checkRow then reduces the item and compares its root with that context to produce notes. The
 * first table covers the context alone, the second keeps one full context fixed and varies the
 * item. The last two slots cover contexts without a date, where notes that depend on absent data
 * must not appear.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

namespace {

// Copies into the list type used by the data tables, so that QCOMPARE can compare them directly.
// Order is kept and therefore checked too.
QList<int> list(const std::vector<int>& v)
{
    return QList<int>(v.begin(), v.end());
}

// Folds each note's good flag into a "+ " or "- " prefix, so a single list comparison covers tone,
// wording and order of the notes.
QStringList notesOf(const CheckRow& row)
{
    QStringList out;
    for (const CheckNote& n : row.notes)
        out.append((n.good ? QStringLiteral("+ ") : QStringLiteral("- ")) + n.text);
    return out;
}

} // namespace

class TestCheck : public QObject
{
    Q_OBJECT

private slots:
    void context_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<QList<int>>("lucky");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<int>("nameRoot");
        // name only: Chaldean root 7 and expression 6 are the lucky set
        QTest::newRow("name only")
            << QStringLiteral(" Vira Budar ") << QDate() << QList<int>{6, 7} << QList<int>{} << 7;
        QTest::newRow("date only") << QString() << QDate(1990, 8, 15) << QList<int>{3, 5, 6, 9}
                                   << QList<int>{2, 3, 4, 7} << -1;
        // The date's set replaces the one from the name instead of joining it: 7 stays the name
        // root but is not among the lucky numbers.
        QTest::newRow("date decides the lucky set")
            << QStringLiteral("Vira Budar") << QDate(1990, 8, 15) << QList<int>{3, 5, 6, 9}
            << QList<int>{2, 3, 4, 7} << 7;
        QTest::newRow("neither") << QStringLiteral("   ") << QDate() << QList<int>{} << QList<int>{}
                                 << -1;
        // a name with nothing to count gives neither a name number nor a lucky set
        QTest::newRow("name in another script")
            << QStringLiteral("श्री गणेश") << QDate() << QList<int>{} << QList<int>{} << -1;
        // The date still supplies lucky and missing numbers, while the name root stays absent.
        QTest::newRow("name in another script beside a date")
            << QStringLiteral("ராமன்") << QDate(1990, 8, 15) << QList<int>{3, 5, 6, 9}
            << QList<int>{2, 3, 4, 7} << -1;
        QTest::newRow("punctuation for a name")
            << QStringLiteral("-- . --") << QDate() << QList<int>{} << QList<int>{} << -1;
    }
    void context()
    {
        QFETCH(QString, name);
        QFETCH(QDate, dob);
        QFETCH(QList<int>, lucky);
        QFETCH(QList<int>, missing);
        QFETCH(int, nameRoot);
        const CheckContext c = checkContext(name, dob);
        QCOMPARE(list(c.lucky), lucky);
        QCOMPARE(list(c.missing), missing);
        // -1 stands for an absent root. It cannot be mistaken for a real one, and unlike 0 it
        // would expose a root wrongly stored as 0.
        QCOMPARE(c.nameRoot.value_or(-1), nameRoot);
        QCOMPARE(c.hasDate, dob.isValid());
    }

    void rows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("root");
        QTest::addColumn<QStringList>("notes");
        const QString match = QStringLiteral("+ Matches the lucky numbers");
        const QString miss = QStringLiteral("- Not one of the lucky numbers");
        // The note text carries {n} literally; the number is not filled in at this level.
        const QString brings = QStringLiteral("+ Brings in {n}, missing from the Lo Shu grid");
        const QString same = QStringLiteral("+ Same number as the name");
        // 9+8+7+6+5+4+3+2+1+0 = 45 -> 9, which is lucky for this date but not missing from its
        // grid.
        QTest::newRow("phone digits")
            << QStringLiteral("+98 7654-3210") << true << 45 << 9 << QStringList{match};
        // Letters take their Chaldean values: H 5 + R 2 + 2 + 6 + A 1 + B 2 + 1+2+3+4 = 28 -> 10
        // -> 1.
        QTest::newRow("plate: letters and digits together")
            << QStringLiteral("HR26 AB 1234") << true << 28 << 1 << QStringList{miss};
        QTest::newRow("brings in a missing number")
            << QStringLiteral("12") << true << 3 << 3 << QStringList{match, brings};
        // The notes are independent of each other: 7 is not lucky here, yet it is missing from the
        // grid and equals the name root.
        QTest::newRow("same as the name and missing")
            << QStringLiteral("7") << true << 7 << 7 << QStringList{miss, brings, same};
        // Zeros are digits, so the item counts and gets a note although its root is 0. Punctuation
        // alone leaves counted false and gives no notes.
        QTest::newRow("zeros only")
            << QStringLiteral("0000") << true << 0 << 0 << QStringList{miss};
        QTest::newRow("punctuation")
            << QStringLiteral("-- !! --") << false << 0 << 0 << QStringList{};
        QTest::newRow("other script")
            << QStringLiteral("श्री गणेश") << false << 0 << 0 << QStringList{};
    }
    void rows()
    {
        QFETCH(QString, item);
        QFETCH(bool, counted);
        QFETCH(int, total);
        QFETCH(int, root);
        QFETCH(QStringList, notes);
        const CheckRow row =
            checkRow(item, checkContext(QStringLiteral("Vira Budar"), QDate(1990, 8, 15)));
        QCOMPARE(row.counted, counted);
        // Total and root are compared just for counted items; the zeros in the other rows are
        // fillers.
        if (counted) {
            QCOMPARE(row.alignment.total, total);
            QCOMPARE(row.alignment.root, root);
        }
        QCOMPARE(notesOf(row), notes);
    }

    void nameOnlyNeverBringsIn()
    {
        // Without a date the lucky set is {6, 7} and nothing is listed as missing, so 7 now
        // matches and the grid note disappears.
        const CheckRow row =
            checkRow(QStringLiteral("7"), checkContext(QStringLiteral("Vira Budar"), QDate()));
        // The extra parentheses stop the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(notesOf(row), (QStringList{QStringLiteral("+ Matches the lucky numbers"),
                                            QStringLiteral("+ Same number as the name")}));
    }

    void zerosNeverMatchANameInAnotherScript()
    {
        // Both sides come to nothing here: the item's root is 0 and the name has no root. Were the
        // missing name root held as 0, the two would be reported as the same number.
        const CheckRow row =
            checkRow(QStringLiteral("000"), checkContext(QStringLiteral("ராமன்"), QDate()));
        QCOMPARE(notesOf(row), QStringList{QStringLiteral("- Not one of the lucky numbers")});
    }
};

QTEST_APPLESS_MAIN(TestCheck)
#include "tst_check.moc"
