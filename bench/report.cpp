// Making the PDF report on this computer, as "Full report PDF" does without a service: the
// whole document laid out, paged and written, in three scripts.
//   build/bench/bench_report --benchmark_repetitions=5

#include "i18n/i18n.h"
#include "report/pdf_report.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>

using namespace numerology;

namespace {

// Points at the object on main's stack. It is set before the benchmarks run, and makeReport uses
// it without a null check.
I18n* g_i18n = nullptr;

// Fixes each input except the name, including the current day and forecast year, so the cases
// differ only in name and language.
ReportInput person(const QString& name)
{
    ReportInput in;
    in.name = name;
    in.dob = QDate(1987, 9, 5);
    in.ids = {{QStringLiteral("mobile"), QStringLiteral("98450 12345")},
              {QStringLiteral("vehicle"), QStringLiteral("KA01 AB 1234")}};
    in.forecastYear = 2026;
    in.mobileInput = QStringLiteral("98450 12345");
    in.businessInput = QStringLiteral("Sunrise Traders");
    in.nameB = QStringLiteral("Arjun Rao");
    in.dobB = QDate(1992, 11, 4);
    in.today = QDate(2026, 3, 1);
    return in;
}

// Switches the language and builds the input before the loop, so only the making of the PDF is
// timed.
void makeReport(benchmark::State& state, const QString& lang, const QString& name)
{
    g_i18n->setLang(lang);
    const ReportInput in = person(name);
    const Translate t = [](const QString& s) { return g_i18n->t(s); };
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray pdf = makeReportPdf(in, t);
        // Overwritten on each pass, so the counter shows the size of the last PDF, not a sum.
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["pdf_bytes"] = double(bytes);
}

void BM_ReportEnglish(benchmark::State& state)
{
    makeReport(state, QStringLiteral("en"), QStringLiteral("Asha Rani"));
}
void BM_ReportHindi(benchmark::State& state)
{
    makeReport(state, QStringLiteral("hi"), QStringLiteral("आशा रानी"));
}
void BM_ReportTamil(benchmark::State& state)
{
    makeReport(state, QStringLiteral("ta"), QStringLiteral("மீனா சுந்தரம்"));
}

} // namespace

// Registration happens before main starts, but the functions run only inside
// RunSpecifiedBenchmarks, when the translations are loaded.
BENCHMARK(BM_ReportEnglish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportHindi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportTamil)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must come before QGuiApplication, which picks its platform when constructed. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QFile catalog(QStringLiteral(":/assets/i18n.json"));
    // Without the catalog there is nothing to translate with, so the run ends with 2 before
    // anything is measured.
    if (!catalog.open(QIODevice::ReadOnly))
        return 2;
    I18n i18n;
    i18n.initI18n(nullptr, QString::fromUtf8(catalog.readAll()));
    g_i18n = &i18n;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
