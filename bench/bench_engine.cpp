// Engine cost: one person's complete set of results, and aligning a long pasted list.
//   build/bench/bench_engine --benchmark_repetitions=5

#include "engine/numerology_json.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

using namespace numerology;

namespace {

const QString name = QStringLiteral("Vira Budar");
const QDate dob(1990, 8, 15);
const QDate today(2026, 12, 15);

// Everything the dump tool writes for one person with a second person and a text, as values.
struct Results
{
    // One field for each value the benchmark computes. Holding them all in one object keeps the
    // engine's work apart from the JSON, so the two can be timed separately.
    FullReading core;
    LoshuGrid loshu;
    TriangleReading triangle;
    NameLetterPlanets letterPlanets;
    NameLuck nameLuck;
    LuckyTargets luckyTargets;
    Karmic karmic;
    std::vector<RemedyEntry> remedies;
    NameCorrection nameCorrection;
    MonthForecast forecast;
    Pinnacles pinnacles;
    Compatibility compatibility;
    BusinessName business;
    MobileNumber mobile;
    Alignment alignName, alignNumber;
    QString readingText;
};

// Computes each result from the fixed name and dates and the given text. Two results are inputs to
// later ones: the missing numbers of the Lo Shu grid go into the remedies, and the lucky targets
// go into both alignments, so those two must be filled first.
Results results(const QString& text)
{
    Results r;
    r.loshu = loshuGrid(dob);
    r.luckyTargets = luckyTargets(dob);
    r.core = fullReading(name, dob, today.year());
    r.triangle = triangulumReading(dob);
    r.letterPlanets = nameLetterPlanets(name);
    r.nameLuck = nameLuck(name, dob);
    r.karmic = karmic(name, dob);
    r.remedies = loshuRemedies(r.loshu.missing);
    r.nameCorrection = nameCorrection(name, dob);
    // Takes both the year and the full date from the fixed day above, so the work does not change
    // with the day of the run.
    r.forecast = monthForecast(dob, today.year(), today);
    r.pinnacles = pinnaclesChallenges(dob);
    r.compatibility = compatibilityDeep(dob, QDate(1987, 11, 29), name, QStringLiteral("Zoe"));
    // The one text serves as business name, mobile number and the subject of both alignments, so a
    // change to it shifts the cost of four results at once.
    r.business = businessName(text);
    r.mobile = mobileNumber(text, dob);
    r.alignName = alignName(text, r.luckyTargets.targets);
    r.alignNumber = alignNumber(text, r.luckyTargets.targets);
    r.readingText = readingText(name, dob, QStringLiteral("https://x/"));
    return r;
}

// Computes the results and then converts each one, so the gap between the two benchmarks below is
// the cost of building and dumping the JSON.
Json everything(const QString& text)
{
    const Results r = results(text);
    Json out = Json::object();
    out["core"] = toJson(r.core);
    out["loshu"] = toJson(r.loshu);
    out["triangle"] = toJson(r.triangle);
    out["letter_planets"] = toJson(r.letterPlanets);
    out["name_luck"] = toJson(r.nameLuck);
    out["lucky_targets"] = toJson(r.luckyTargets);
    out["karmic"] = toJson(r.karmic);
    out["remedies"] = toJson(r.remedies);
    out["name_correction"] = toJson(r.nameCorrection);
    out["forecast"] = toJson(r.forecast);
    out["pinnacles"] = toJson(r.pinnacles);
    out["compatibility"] = toJson(r.compatibility);
    out["business"] = toJson(r.business);
    out["mobile"] = toJson(r.mobile);
    out["align_name"] = toJson(r.alignName);
    out["align_number"] = toJson(r.alignNumber);
    out["reading_text"] = toJson(r.readingText);
    return out;
}

const QString text = QStringLiteral("+91 98765 43210");

void onePersonAllResults(benchmark::State& state)
{
    for (auto _ : state) {
        // The dump belongs inside the loop, so writing the text is timed along with building the
        // document.
        std::string line = everything(text).dump();
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(onePersonAllResults)->Unit(benchmark::kMicrosecond);

// Every result of the dump tool's line for one person, without the JSON.
void onePersonResultsOnly(benchmark::State& state)
{
    for (auto _ : state) {
        // The object is destroyed at the end of each pass, so freeing the results is part of the
        // measured time.
        Results r = results(text);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(onePersonResultsOnly)->Unit(benchmark::kMicrosecond);

void alignNumberTenThousandLines(benchmark::State& state)
{
    // A fixed seed gives the same 10,000 lines on every run, which keeps the timings comparable.
    QRandomGenerator rng(42);
    QStringList lines;
    // The upper bound is exclusive, so the numbers run from 6000000000 to 9999999998. Each has ten
    // digits, and with the "+91 " prefix each line is 14 characters long.
    for (int i = 0; i < 10000; ++i)
        lines.append(QStringLiteral("+91 %1").arg(rng.bounded(6000000000LL, 9999999999LL)));
    // Worked out once before the loop, so only the alignment of the lines is timed.
    const std::vector<int> targets = luckyTargets(dob).targets;
    for (auto _ : state) {
        // Adding up the outcomes uses the result of each call, which keeps the compiler from
        // dropping the work.
        int aligned = 0;
        for (const QString& line : lines)
            aligned += alignNumber(line, targets).aligned;
        benchmark::DoNotOptimize(aligned);
    }
    // Counts lines rather than passes: 3 passes are reported as 30,000 items, from which the
    // library derives items per second.
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(alignNumberTenThousandLines)->Unit(benchmark::kMillisecond);

// The Remedies list for a long three-word name: every one- and two-tweak spelling weighed.
void spellingSuggestionsLongName(benchmark::State& state)
{
    // Hides the short file-level name inside this function; the birth date is still the shared
    // one.
    const QString name = QStringLiteral("Venkata Lakshmi Narasimhachari");
    for (auto _ : state)
        benchmark::DoNotOptimize(spellingSuggestions(name, dob, 20));
}
BENCHMARK(spellingSuggestionsLongName)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
