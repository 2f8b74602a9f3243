/*
 * Checks the Chaldean side of the engine from the letter table upward: single letter values,
 * whole-name roots, then the per-word breakdown with its planets. The layers are tied together by
 * running the edge-case names through both nameLetterPlanets and chaldeanName and demanding the
 * same root. Slots ending in _data fill a table that Qt Test feeds row by row to the slot of the
 * same name, so a new case needs just a new row. The slots share no state.
 */
#include "engine/numerology.h"

#include <QTest>

using namespace numerology;

class TestChaldean : public QObject
{
    Q_OBJECT

private slots:
    void table()
    {
        QCOMPARE(chaldeanValues().size(), std::size_t(26));
        const auto letters = chaldeanLetters();
        // Indexed by letter value, so entry 0 is never read: the loop starts at 1. Letters within
        // an entry must come back in alphabetical order.
        const char* expected[10] = {"",     "AIJQY", "BKR", "CGLS", "DMT",
                                    "EHNX", "UVW",   "OZ",  "FP",   ""};
        for (int n = 1; n <= 9; ++n) {
            QString joined;
            for (QChar c : letters[std::size_t(n)])
                joined.append(c);
            QCOMPARE(joined, QString::fromLatin1(expected[n]));
        }
        // The single-character lookup is case-sensitive: 'a' gives 0 although 'A' stands in the
        // row for 1. Lower-case names still count, because chaldeanName accepts either case.
        QCOMPARE(chaldeanValue(u'a'), 0);
        QCOMPARE(chaldeanValue(u'7'), 0);
    }

    void chaldeanName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");
        QTest::newRow("Vira Budar") << QStringLiteral("Vira Budar") << 7;
        QTest::newRow("lower case") << QStringLiteral("vira budar") << 7;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("spaces only") << QStringLiteral("   ") << 0;
        // The total stays 25 -> 7. If the digits counted, 25 + 4 + 2 = 31 would give 4.
        QTest::newRow("digits add nothing") << QStringLiteral("Vira 42 Budar") << 7;
        QTest::newRow("Devanagari") << QStringLiteral("वीरा") << 0;
        // P 8 + O 7 + O 7 + F 8 + P 8 = 38 -> 11 -> 2: masters are not kept
        QTest::newRow("38 reduces on to 2") << QStringLiteral("Poofp") << 2;
        // H 5 + H 5 + Q 1 lands on 11 at the first sum, and one more reduction must follow.
        QTest::newRow("11 is not kept") << QStringLiteral("HHQ") << 2;
    }
    void chaldeanName()
    {
        QFETCH(QString, name);
        QFETCH(int, expected);
        // The namespace is spelled out because this slot has the same name and would hide the
        // engine function.
        QCOMPARE(numerology::chaldeanName(name), expected);
    }

    void letterPlanetsOfViraBudar()
    {
        // The stray spaces must not produce empty words. V 6 + I 1 + R 2 + A 1 = 10 -> 1, and B 2
        // + U 6 + D 4 + A 1 + R 2 = 15 -> 6.
        const NameLetterPlanets p = nameLetterPlanets(QStringLiteral("  Vira   Budar "));
        QCOMPARE(p.words.size(), std::size_t(2));
        QCOMPARE(p.words[0].word, QStringLiteral("VIRA"));
        QCOMPARE(p.words[0].total, 10);
        QCOMPARE(p.words[0].root, 1);
        QCOMPARE(p.words[1].word, QStringLiteral("BUDAR"));
        QCOMPARE(p.words[1].total, 15);
        QCOMPARE(p.words[1].root, 6);
        QCOMPARE(p.words[1].letters[1].letter, QChar(u'U'));
        QCOMPARE(p.words[1].letters[1].n, 6);
        QCOMPARE(p.words[1].letters[1].planet, QStringLiteral("Venus"));
        QCOMPARE(p.total, 25);
        QCOMPARE(p.root, 7);
        QCOMPARE(p.planet.value_or(QString()), QStringLiteral("Ketu"));
        // ties on three letters stand in ascending value order
        QCOMPARE(p.mix.size(), std::size_t(4));
        // Pairs of value and count, highest count first: 1 from I, A, A; 2 from R, B, R; 6 from V,
        // U; 4 from D.
        const int expected[4][2] = {{1, 3}, {2, 3}, {6, 2}, {4, 1}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(p.mix[std::size_t(i)].n, expected[i][0]);
            QCOMPARE(p.mix[std::size_t(i)].count, expected[i][1]);
        }
        QCOMPARE(p.mix[0].planet, QStringLiteral("Sun"));
    }

    void letterPlanetsEdgeCases_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("root");
        QTest::addColumn<QString>("planet");
        QTest::newRow("empty") << QString() << QStringList{} << 0 << 0 << QString();
        QTest::newRow("symbols and digits")
            << QStringLiteral("12 -- !!") << QStringList{} << 0 << 0 << QString();
        // F 8 + L 3 + A 1 + T 4 = 16 and O 7 + M 4 = 11 make 27 -> 9; the 42 adds neither a word
        // nor an amount.
        QTest::newRow("digit word skipped")
            << QStringLiteral("Flat 42 Om")
            << QStringList{QStringLiteral("FLAT"), QStringLiteral("OM")} << 27 << 9
            << QStringLiteral("Mars");
        QTest::newRow("apostrophe stays in the word")
            << QStringLiteral("O'Neil") << QStringList{QStringLiteral("O'NEIL")} << 21 << 3
            << QStringLiteral("Jupiter");
        // 11 + 11 = 22 -> 4, so 22 is reduced here as well.
        QTest::newRow("no-break space separates words")
            << QStringLiteral("Om\u00A0Om")
            << QStringList{QStringLiteral("OM"), QStringLiteral("OM")} << 22 << 4
            << QStringLiteral("Rahu");
    }
    void letterPlanetsEdgeCases()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, words);
        QFETCH(int, total);
        QFETCH(int, root);
        QFETCH(QString, planet);
        const NameLetterPlanets p = nameLetterPlanets(name);
        QStringList actual;
        for (const WordPlanets& w : p.words)
            actual.append(w.word);
        QCOMPARE(actual, words);
        QCOMPARE(p.total, total);
        QCOMPARE(p.root, root);
        QCOMPARE(p.planet.value_or(QString()), planet);
        // The comparison above cannot tell an absent planet from an empty string; this one can.
        QCOMPARE(p.planet.has_value(), root != 0);
        QCOMPARE(p.mix.empty(), words.isEmpty());
        QCOMPARE(p.root, numerology::chaldeanName(name));
    }

    void numberPlanets()
    {
        QCOMPARE(numberPlanet(1), QStringLiteral("Sun"));
        QCOMPARE(numberPlanet(9), QStringLiteral("Mars"));
        // isNull is stricter than isEmpty: an empty but non-null string would fail here.
        QVERIFY(numberPlanet(0).isNull());
        QVERIFY(numberPlanet(10).isNull());
    }
};

QTEST_APPLESS_MAIN(TestChaldean)
#include "tst_chaldean.moc"
