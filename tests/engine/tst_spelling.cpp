/*
 * Runs spellingSuggestions over sample names and birth dates and checks the results against
 * chaldeanTotal, chaldeanName, expressionNumber and luckyTargets, so a suggestion whose stored
 * sums disagree with its own text fails. Tests with a _data slot run once per row of that table.
 * Other tests pin the order of the list, the inputs that yield nothing and the letter case. No
 * state is shared between tests.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

namespace {

QStringList spellings(const std::vector<SpellingSuggestion>& list)
{
    QStringList out;
    for (const SpellingSuggestion& s : list)
        out.append(s.spelling);
    return out;
}

// Splits on the plain space only and drops empty parts, so a hyphenated or dotted piece such as
// "Priya-Devi" or "K." counts as one word.
QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

class TestSpelling : public QObject
{
    Q_OBJECT

private slots:
    // Every suggestion is checked by the engine's own functions, not by the generator's sums.
    void suggestionsHoldUp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("dob");
        QTest::newRow("one word") << QStringLiteral("Asha") << QDate(1990, 8, 15);
        QTest::newRow("two words") << QStringLiteral("Vira Budar") << QDate(1990, 8, 15);
        QTest::newRow("three words") << QStringLiteral("Meera Lakshmi Iyer") << QDate(1987, 3, 21);
        QTest::newRow("capitals") << QStringLiteral("ARJUN RAO") << QDate(1992, 11, 4);
        QTest::newRow("initial and hyphen")
            << QStringLiteral("K. Priya-Devi Nair") << QDate(2001, 1, 29);
    }
    void suggestionsHoldUp()
    {
        QFETCH(QString, name);
        QFETCH(QDate, dob);
        const std::vector<int> targets = luckyTargets(dob).targets;
        const auto list = spellingSuggestions(name, dob, 20);
        QVERIFY(!list.empty());
        QVERIFY(list.size() <= 20);
        // removeDuplicates() returns how many entries it dropped, so 0 means that no spelling is
        // listed twice.
        QCOMPARE(spellings(list).removeDuplicates(), 0);
        const QStringList given = wordsOf(name);
        std::size_t lastTweaks = 0;
        for (const SpellingSuggestion& s : list) {
            const QString why = s.spelling;
            QVERIFY2(s.tweaks.size() == 1 || s.tweaks.size() == 2, qPrintable(why));
            // The tweak count may stay level or rise but never fall along the list, which puts the
            // one-tweak spellings ahead of the two-tweak ones.
            QVERIFY2(s.tweaks.size() >= lastTweaks, qPrintable(why));
            lastTweaks = s.tweaks.size();
            QCOMPARE(s.chaldeanTotal, chaldeanTotal(s.spelling));
            QCOMPARE(s.chaldeanRoot, chaldeanName(s.spelling));
            QVERIFY2(std::find(targets.begin(), targets.end(), s.chaldeanRoot) != targets.end(),
                     qPrintable(why));
            QCOMPARE(s.expression, expressionNumber(s.spelling));
            QCOMPARE(s.expressionChanges, s.expression != expressionNumber(name));
            QCOMPARE(s.changed.size(), s.tweaks.size());
            // Same words, each keeping its first letter, one or two letters longer in all.
            const QStringList words = wordsOf(s.spelling);
            // A failed QCOMPARE returns from the test, so equal word counts here keep given[i] in
            // range in the loop below.
            QCOMPARE(words.size(), given.size());
            for (int i = 0; i < words.size(); ++i)
                QCOMPARE(words[i].front(), given[i].front());
            QVERIFY(s.spelling.size() - name.size() <= 2);
            for (const auto& [start, length] : s.changed) {
                // The ranges index the suggested spelling, not the given name. The bounds are
                // checked first, since s.spelling[start] must not be read outside the text.
                QVERIFY(start >= 0 && start + length <= s.spelling.size());
                QVERIFY(s.spelling[start].isLetter());
            }
        }
    }

    // Lucky roots of 1990-08-15: 3, 5, 6, 9. "Asha": A1 S3 H5 A1 = 10, root 1; an added h (5)
    // makes 15, root 6. "Vira Budar": 13 + 12 = 25, root 7; an h makes 30 (3), a doubled r 27 (9).
    void expectedSuggestions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<QStringList>("first");
        // "Aasaha" has two added letters: 1 + 1 + 3 + 1 + 5 + 1 = 12, root 3. It comes last
        // because it takes two tweaks, though it sorts first alphabetically.
        QTest::newRow("Asha") << QStringLiteral("Asha") << QDate(1990, 8, 15)
                              << QStringList{QStringLiteral("Ahsha"), QStringLiteral("Ashah"),
                                             QStringLiteral("Ashha"), QStringLiteral("Aasaha")};
        // A plain text sort would put "Vira Bbudar" before "Virah Budar", since a space sorts
        // before letters. It stands last here because changes to the given name come ahead of
        // changes to the family name.
        QTest::newRow("Vira Budar")
            << QStringLiteral("Vira Budar") << QDate(1990, 8, 15)
            << QStringList{QStringLiteral("Vhira Budar"), QStringLiteral("Vihra Budar"),
                           QStringLiteral("Virah Budar"), QStringLiteral("Virha Budar"),
                           QStringLiteral("Virra Budar"), QStringLiteral("Vira Bbudar")};
    }
    void expectedSuggestions()
    {
        QFETCH(QString, name);
        QFETCH(QDate, dob);
        QFETCH(QStringList, first);
        QCOMPARE(spellings(spellingSuggestions(name, dob, int(first.size()))), first);
    }

    // "Asha" (1990-08-15): Chaldean A1 S3 H5 A1 = 10, root 1, not lucky for a 6/6 person.
    void oneWordInOrder()
    {
        const auto list = spellingSuggestions(QStringLiteral("Asha"), QDate(1990, 8, 15), 50);
        QVERIFY(!nameCorrection(QStringLiteral("Asha"), QDate(1990, 8, 15)).aligned);
        QVERIFY(list.size() >= 3);
        // One tweak before two; within one tweak, alphabetical.
        QStringList singles;
        for (const SpellingSuggestion& s : list) {
            if (s.tweaks.size() == 1)
                singles.append(s.spelling);
        }
        QStringList sorted = singles;
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
            return a.toCaseFolded() < b.toCaseFolded();
        });
        QCOMPARE(singles, sorted);
        // The copy of a capital first letter is small; added letters follow the word's case.
        for (const QString& s : spellings(list))
            QVERIFY2(!s.startsWith(QStringLiteral("AA")), qPrintable(s));
    }

    void givenNamesBeforeTheFamilyName()
    {
        const auto list =
            spellingSuggestions(QStringLiteral("Vira Budar"), QDate(1990, 8, 15), 200);
        bool familySeen = false;
        for (const SpellingSuggestion& s : list) {
            // Works because one-tweak entries come first: the first longer one ends the part under
            // test.
            if (s.tweaks.size() != 1)
                break;
            // Words count from 0, so 1 is "Budar". Once a family-name change has been seen, a
            // later given-name change fails the check.
            const bool family = s.tweaks.front().word == 1;
            QVERIFY2(!(familySeen && !family), qPrintable(s.spelling));
            familySeen = familySeen || family;
        }
    }

    void nothingToSuggest_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("dob");
        QTest::addColumn<int>("limit");
        QTest::newRow("no Latin letters") << QStringLiteral("अंकिता") << QDate(1990, 8, 15) << 20;
        QTest::newRow("blank") << QStringLiteral("   ") << QDate(1990, 8, 15) << 20;
        QTest::newRow("no date") << QStringLiteral("Asha") << QDate() << 20;
        QTest::newRow("no room") << QStringLiteral("Asha") << QDate(1990, 8, 15) << 0;
    }
    void nothingToSuggest()
    {
        QFETCH(QString, name);
        QFETCH(QDate, dob);
        QFETCH(int, limit);
        QVERIFY(spellingSuggestions(name, dob, limit).empty());
    }

    void swapsKeepTheLettersCase()
    {
        const auto list = spellingSuggestions(QStringLiteral("ADITYA"), QDate(1990, 8, 15), 400);
        // Upper-casing leaves a spelling unchanged only if it holds no small letter, so this
        // catches an added or swapped letter that lost the capitals of the name.
        for (const SpellingSuggestion& s : list)
            QCOMPARE(s.spelling, s.spelling.toUpper());
    }
};

// Supplies main() without an application object. The moc output is included below it because the
// Q_OBJECT class lives in this .cpp.
QTEST_APPLESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
