// Start-up: the time from starting the app's process to the first frame of its loaded Reading
// tab, and its peak memory, beside the same for a minimal Qt Quick Controls window (the floor of
// this stack). Medians of N runs (default 10):
//   build/bench/bench_startup [runs]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Sample
{
    double ms;
    double peakMiB;
};

qint64 peakKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

std::optional<Sample> runOnce(const QString& program, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return std::nullopt;
    QByteArray out;
    while (!out.contains("first-frame")) {
        if (!p.waitForReadyRead(30000))
            return std::nullopt;
        out += p.readAllStandardOutput();
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const double peak = double(peakKiB(p.processId())) / 1024.0;
    p.waitForFinished(10000);
    return Sample{ms, peak};
}

Sample median(std::vector<Sample> v)
{
    std::sort(v.begin(), v.end(), [](auto a, auto b) { return a.ms < b.ms; });
    Sample m = v[v.size() / 2];
    std::sort(v.begin(), v.end(), [](auto a, auto b) { return a.peakMiB < b.peakMiB; });
    m.peakMiB = v[v.size() / 2].peakMiB;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir scratch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NUMEROLOGY_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), scratch.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), scratch.filePath(QStringLiteral("config")));
    // Offscreen, the one screen is a desktop's size, so the app opens at its full size as there.
    const QString platform =
        env.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (platform == QStringLiteral("offscreen")) {
        const QString config = scratch.filePath(QStringLiteral("screen.json"));
        QFile screen(config);
        if (screen.open(QIODevice::WriteOnly))
            screen.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920,)"
                         R"( "height": 1080, "logicalDpi": 96}]})");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"),
                   QStringLiteral("offscreen:configfile=") + config);
    }
    const QString programs[2] = {dir + QStringLiteral("/../bin/numerology"),
                                 dir + QStringLiteral("/bench_minimal_window")};
    Sample results[2];
    for (int k = 0; k < 2; ++k) {
        std::vector<Sample> samples;
        for (int i = 0; i < runs; ++i) {
            if (auto s = runOnce(programs[k], env))
                samples.push_back(*s);
        }
        if (samples.empty()) {
            std::fprintf(stderr, "could not run %s\n", qPrintable(programs[k]));
            return 1;
        }
        results[k] = median(samples);
    }
    std::printf("app:            %8.1f ms to the first frame, %6.1f MiB peak (median of %d)\n",
                results[0].ms, results[0].peakMiB, runs);
    std::printf("minimal window: %8.1f ms to the first frame, %6.1f MiB peak (median of %d)\n",
                results[1].ms, results[1].peakMiB, runs);
    std::printf("ratio:          %8.2f x time, %6.2f x memory\n", results[0].ms / results[1].ms,
                results[0].peakMiB / results[1].peakMiB);
    return 0;
}
