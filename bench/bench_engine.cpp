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

Json everything(const QString& text)
{
    const LoshuGrid grid = loshuGrid(dob);
    const LuckyTargets targets = luckyTargets(dob);
    Json out = Json::object();
    out["core"] = toJson(fullReading(name, dob, today.year()));
    out["loshu"] = toJson(grid);
    out["triangle"] = toJson(triangulumReading(dob));
    out["letter_planets"] = toJson(nameLetterPlanets(name));
    out["name_luck"] = toJson(nameLuck(name, dob));
    out["lucky_targets"] = toJson(targets);
    out["karmic"] = toJson(karmic(name, dob));
    out["remedies"] = toJson(loshuRemedies(grid.missing));
    out["name_correction"] = toJson(nameCorrection(name, dob));
    out["forecast"] = toJson(monthForecast(dob, today.year(), today));
    out["pinnacles"] = toJson(pinnaclesChallenges(dob));
    out["compatibility"] =
        toJson(compatibilityDeep(dob, QDate(1987, 11, 29), name, QStringLiteral("Zoe")));
    out["business"] = toJson(businessName(text));
    out["mobile"] = toJson(mobileNumber(text, dob));
    out["align_name"] = toJson(alignName(text, targets.targets));
    out["align_number"] = toJson(alignNumber(text, targets.targets));
    out["reading_text"] = toJson(readingText(name, dob, QStringLiteral("https://x/")));
    return out;
}

void onePersonAllResults(benchmark::State& state)
{
    const QString text = QStringLiteral("+91 98765 43210");
    for (auto _ : state) {
        std::string line = everything(text).dump();
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(onePersonAllResults)->Unit(benchmark::kMicrosecond);

void onePersonResultsOnly(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(loshuGrid(dob));
        benchmark::DoNotOptimize(triangulumReading(dob));
        benchmark::DoNotOptimize(fullReading(name, dob, 2026));
        benchmark::DoNotOptimize(nameLetterPlanets(name));
        benchmark::DoNotOptimize(karmic(name, dob));
        benchmark::DoNotOptimize(nameCorrection(name, dob));
        benchmark::DoNotOptimize(monthForecast(dob, 2026, today));
        benchmark::DoNotOptimize(pinnaclesChallenges(dob));
    }
}
BENCHMARK(onePersonResultsOnly)->Unit(benchmark::kMicrosecond);

void alignNumberTenThousandLines(benchmark::State& state)
{
    QRandomGenerator rng(42);
    QStringList lines;
    for (int i = 0; i < 10000; ++i)
        lines.append(QStringLiteral("+91 %1").arg(rng.bounded(6000000000LL, 9999999999LL)));
    const std::vector<int> targets = luckyTargets(dob).targets;
    for (auto _ : state) {
        int aligned = 0;
        for (const QString& line : lines)
            aligned += alignNumber(line, targets).aligned;
        benchmark::DoNotOptimize(aligned);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(alignNumberTenThousandLines)->Unit(benchmark::kMillisecond);

// The Remedies list for a long three-word name: every one- and two-tweak spelling weighed.
void spellingSuggestionsLongName(benchmark::State& state)
{
    const QString name = QStringLiteral("Venkata Lakshmi Narasimhachari");
    for (auto _ : state)
        benchmark::DoNotOptimize(spellingSuggestions(name, dob, 20));
}
BENCHMARK(spellingSuggestionsLongName)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
