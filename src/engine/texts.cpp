/*
 * Collects the texts the engine can show into one list for translation, without blanks or repeats.
 * Table texts are read straight from the rows; others are drawn out by calling the engine's
 * functions with sample inputs chosen to reach their different results. A new text or case
 * therefore needs an input here that produces it.
 */
#include "engine/numerology.h"

namespace numerology {

using namespace Qt::Literals::StringLiterals;

QStringList translatableTexts()
{
    QStringList out;
    for (const MeaningRow& m : meaningTable())
        out << m.title << m.essence << m.strengths << m.watch << m.career << m.color << m.day;
    for (const VedicRow& v : vedicTable())
        out << v.planet << v.gem << v.deity;
    // Readings of every count class and every arrow and plane state.
    for (int count : {0, 1, 3}) {
        DigitCounts counts{};
        // All nine digits get the same count, so each line of the grid is seen wholly empty or
        // wholly filled. Index 0 stays 0.
        for (int n = 1; n <= 9; ++n)
            counts[std::size_t(n)] = count;
        const GridReadings r = _gridReadings(counts);
        for (const NumberReading& n : r.numbers)
            out << n.governs << n.reading;
        for (const ArrowReading& a : r.arrows)
            out << a.name << a.desc;
        for (const auto* group : {&r.horizontal, &r.vertical, &r.diagonal}) {
            for (const PlaneReading& p : *group) {
                out << p.name << p.reading;
                if (p.remedy)
                    out << *p.remedy;
            }
        }
    }
    // Starting at 0 also collects what the functions say for no number; direction gives an empty
    // string there, which is removed at the end.
    for (int n = 0; n <= 9; ++n) {
        out << direction(n) << numberPlanet(n) << cycleNote(n) << challengeTheme(n)
            << rootVerdict(n).verdict << yearTheme(n);
    }
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 22, 33})
        out << pinnacleTheme(n);
    for (int m = 1; m <= 12; ++m)
        out << monthAbbreviation(m);
    out << karmicTexts();
    out << nameCorrection(u"Vira Budar"_s, QDate(1990, 8, 15)).tip
        << nameCorrection(u"Kit"_s, QDate(1990, 8, 15)).tip;
    for (const QString& band : {u"Favourable"_s, u"Caution"_s, u"Neutral"_s})
        out << band;
    for (int score : {100, 70, 55, 0})
        out << bandText(compatibilityBand(score));
    for (const CompatibilityFactor& f :
         compatibilityDeep(QDate(2000, 1, 1), QDate(2000, 1, 1), u"A"_s, u"B"_s).factors)
        out << f.name;
    const CheckContext everything{{7}, {7}, 7, true};
    for (const QString& item : {u"7"_s, u"8"_s}) {
        for (const CheckNote& note : checkRow(item, everything).notes)
            out << note.text;
    }
    out.removeAll(QString());
    // Rows share texts, such as "Sunday" for 1, 4 and 22, and each should be listed once.
    out.removeDuplicates();
    return out;
}

} // namespace numerology
