// The engine's one-pass building blocks against the plain text and calendar they stand for.

#include "engine/numerology.h"
#include "engine/sums.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace numerology;

namespace {

// Reference root: sum the digits until one is left.
int rootBySumming(qint64 n)
{
    // Negating in unsigned arithmetic gives the magnitude of every negative input, even the
    // smallest qint64, whose negation does not fit the signed type.
    quint64 r = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    // Each pass replaces r by its digit sum until one digit is left. For -1234567890123 the digits
    // sum to 51 and then to 6; 0 skips the loop and stays 0.
    while (r > 9) {
        quint64 sum = 0;
        for (; r > 0; r /= 10)
            sum += r % 10;
        r = sum;
    }
    return int(r);
}

} // namespace

// The expected values come by slower routes: digits read out of the written date, letters taken
// one at a time, QDate's own fields, a Unicode regular expression. A shortcut in detail may be
// rewritten as long as it still agrees with them.
class TestSums : public QObject
{
    Q_OBJECT

private slots:
    void baseRootMatchesDigitSums()
    {
        // The range takes in both signs, zero and many multiples of nine, where the root is 9 and
        // not 0, as in 18; only 0 itself has root 0.
        for (qint64 n = -1000; n <= 100000; ++n)
            QCOMPARE(detail::baseRoot(n), rootBySumming(n));
        for (qint64 n : {std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                         qint64(999999999999), qint64(-1234567890123)})
            QCOMPARE(detail::baseRoot(n), rootBySumming(n));
    }

    void ymdMatchesTheCalendar_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // Both edges of the arithmetic's range and the calendar's own conversion beyond them.
        QTest::newRow("before year 1") << QDate(-3, 1, 1) << QDate(1, 3, 1);
        QTest::newRow("first centuries") << QDate(1, 1, 1) << QDate(450, 1, 1);
        // QDate applies the Gregorian rules to all years, so October 1582 has no missing days
        // here. This row also passes 1700, 1800, 1900 and 2100, which are not leap years.
        QTest::newRow("1582 to 2100") << QDate(1582, 1, 1) << QDate(2100, 12, 31);
        QTest::newRow("leap rule of 400 years") << QDate(2396, 1, 1) << QDate(2404, 12, 31);
        QTest::newRow("last years of 9999") << QDate(9990, 1, 1) << QDate(10003, 12, 31);
    }
    void ymdMatchesTheCalendar()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        // QDate has no year 0, so addDays goes from the last day of year -1 to the first day of
        // year 1, and ymd has to make the same jump.
        for (QDate d = from; d <= to; d = d.addDays(1)) {
            const detail::Ymd got = detail::ymd(d);
            QCOMPARE(got.year, d.year());
            QCOMPARE(got.month, d.month());
            QCOMPARE(got.day, d.day());
        }
    }

    void dateDigitsMatchTheWrittenDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::newRow("invalid") << QDate();
        QTest::newRow("1 Jan 1") << QDate(1, 1, 1);
        QTest::newRow("year 987") << QDate(987, 9, 5);
        QTest::newRow("29 Nov 1987") << QDate(1987, 11, 29);
        QTest::newRow("31 Dec 9999") << QDate(9999, 12, 31);
        QTest::newRow("five-digit year") << QDate(12345, 6, 30);
        QTest::newRow("negative year") << QDate(-44, 3, 15);
        QTest::newRow("far past") << QDate(-123456, 10, 20);
    }
    void dateDigitsMatchTheWrittenDate()
    {
        QFETCH(QDate, date);
        const QString written = _ddmmyyyy(date);
        const detail::DateDigits digits = detail::dateDigits(date);
        QCOMPARE(digits.size, int(written.size()));
        for (int i = 0; i < digits.size; ++i)
            QCOMPARE(int(digits.digits[std::size_t(i)]), written[i].unicode() - u'0');
        // 29 Nov 1987 has the digits 2, 9, 1, 1, 1, 9, 8 and 7, which sum to 38. The stored sum
        // must be this plain total, before any reduction.
        QCOMPARE(digits.sum, _sumDigits(written));
        QCOMPARE(lifePath(date), reduceNum(_sumDigits(written), false));
        // The reading text writes the date day first with the year as its plain number.
        if (date.isValid())
            QVERIFY(readingText(QStringLiteral("A"), date, QString())
                        .contains(QLatin1Char('(') + _dmy(date) + QLatin1Char(')')));
    }

    void gridAndApexMatchTheWrittenDigits()
    {
        for (QDate d(1899, 1, 1); d <= QDate(2101, 12, 31); d = d.addDays(1)) {
            const QString written = _ddmmyyyy(d);
            const detail::DateDigits digits = detail::dateDigits(d);
            DigitCounts counts{};
            for (QChar c : written) {
                if (c != u'0')
                    ++counts[std::size_t(c.unicode() - u'0')];
            }
            // Days 10, 20 and 30 count their tens digit once more: on the 20th the day puts in a 2
            // twice, once from the written date and once here.
            if (d.day() % 10 == 0)
                ++counts[std::size_t(d.day() / 10)];
            // The reduced sum of all the date's digits also enters the counts. 10 Jan 2000 thus
            // gives three 1s, one 2 and, from the sum 4, one 4.
            ++counts[std::size_t(reduceNum(_sumDigits(written), false))];
            const detail::GridCounts grid = detail::gridCounts(digits);
            QCOMPARE(grid.counts, counts);
            QCOMPARE(grid.destiny, reduceNum(_sumDigits(written), false));
            QCOMPARE(detail::triangleApex(digits), triangulum(d).apex);
        }
    }

    void letterSumsMatchTheLetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << QStringLiteral("Vira Budar");
        QTest::newRow("digits and marks") << QStringLiteral("Shop 24, O'Neil-Smith & Co.");
        // Full Unicode upper-casing turns this letter into two, SS, so a sum taken per input
        // character would come out short.
        QTest::newRow("sharp s") << QStringLiteral("Straße");
        QTest::newRow("dotless i") << QStringLiteral("ıstanbul");
        QTest::newRow("ligatures") << QStringLiteral("ﬁnn ﬂow ﬀ");
        QTest::newRow("accents") << QStringLiteral("Émile Zola Müller");
        QTest::newRow("devanagari") << QStringLiteral("आशा");
        QTest::newRow("fullwidth") << QStringLiteral("ＦＵＬＬ");
        QTest::newRow("every ascii letter")
            << QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    }
    void letterSumsMatchTheLetters()
    {
        QFETCH(QString, text);
        qint64 all = 0, vowels = 0, consonants = 0;
        int chaldean = 0;
        std::uint16_t carried = 0;
        for (QChar c : _letters(text)) {
            all += _pyth(c);
            (isVowel(c) ? vowels : consonants) += _pyth(c);
            chaldean += chaldeanValue(c);
            // Bit v is set when some letter is worth v, so a letter worth 9 adds 512, and repeats
            // change nothing.
            carried |= std::uint16_t(1u << _pyth(c));
        }
        const detail::LetterSums sums = detail::letterSums(text);
        QCOMPARE(sums.all, all);
        QCOMPARE(sums.vowels, vowels);
        QCOMPARE(sums.consonants, consonants);
        QCOMPARE(sums.chaldean, chaldean);
        QCOMPARE(sums.carried, carried);
    }

    void nameSpacesAreUnicodeWhiteSpace()
    {
        // Without this option \s matches ASCII white space only.
        static const QRegularExpression space(QStringLiteral("\\s"),
                                              QRegularExpression::UseUnicodePropertiesOption);
        // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the
        // loop would never end.
        for (char32_t c = 0; c <= 0xFFFF; ++c) {
            if (QChar::isSurrogate(c))
                continue;
            const QString text{QChar(char16_t(c))};
            QVERIFY2(detail::isNameSpace(char16_t(c)) == text.contains(space),
                     qPrintable(QString::number(uint(c), 16)));
        }
    }

    void wordsSplitOnUnicodeWhiteSpace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("no-break space")
            << QStringLiteral("Asha\u00A0Rao")
            << QStringList{QStringLiteral("ASHA"), QStringLiteral("RAO")};
        // Tab, the ideographic space and the paragraph separator all split, and runs or edges
        // leave no empty word.
        QTest::newRow("edges and runs")
            << QStringLiteral("  Kit \t\u3000 Lee\u2029")
            << QStringList{QStringLiteral("KIT"), QStringLiteral("LEE")};
        // Text that is not valid UTF-16 is not split at all, as the expression matcher refuses
        // it, and upper-casing replaces the lone half.
        QTest::newRow("lone surrogate: one word")
            << (QStringLiteral("Ab") + QChar(char16_t(0xD800)) + QStringLiteral(" Cd"))
            << QStringList{QStringLiteral("AB") + QChar(QChar::ReplacementCharacter) +
                           QStringLiteral(" CD")};
    }
    void wordsSplitOnUnicodeWhiteSpace()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, words);
        QStringList got;
        for (const WordPlanets& w : nameLetterPlanets(name).words)
            got << w.word;
        QCOMPARE(got, words);
    }

    void masksMatchTheirSets()
    {
        for (qint64 n = -40; n <= 40; ++n) {
            std::set<int> fromMask;
            // All 32 bits are looked at, so a stray bit outside the expected numbers shows up as
            // an extra member.
            for (int bit = 0; bit < 32; ++bit) {
                if (detail::hasBit(detail::friendlyMask(n), bit))
                    fromMask.insert(bit);
            }
            QCOMPARE(fromMask, _friendlySet(n));
        }
        for (int n = -1; n <= 12; ++n) {
            std::set<int> fromMask;
            for (int bit = 0; bit < 32; ++bit) {
                if (detail::hasBit(detail::harmonyMask(n), bit))
                    fromMask.insert(bit);
            }
            QCOMPARE(fromMask, harmonyGroup(n));
        }
        // 512 + 8 + 1 sets the bits 9, 3 and 0; the numbers come out in rising order and bit 0
        // counts like the others.
        QCOMPARE(detail::maskNumbers(1u << 9 | 1u << 3 | 1u), (std::vector<int>{0, 3, 9}));
    }
};

QTEST_GUILESS_MAIN(TestSums)
#include "tst_sums.moc"
