// Start-up: the time from starting the app's process to the first frame of its loaded Reading
// tab, and its peak memory, beside the same for a minimal Qt Quick Controls window (the floor of
// this stack). Also the app in Hindi, and the app with 10,000 and 50,000 saved people. The runs
// of all cases are interleaved so a change of load on the machine hits every case alike.
// Medians of N runs each (default 10):
//   build/bench/bench_startup [runs]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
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

/// A JSON string literal of plain text (quotes and backslashes escaped).
std::string jsonText(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string dateTime(int y, int mo, int d, int h, int mi, int s, int ms)
{
    const std::string msText =
        std::string(ms < 100 ? "0" : "") + (ms < 10 ? "0" : "") + std::to_string(ms);
    return std::to_string(y) + "-" + twoDigits(mo) + "-" + twoDigits(d) + "T" + twoDigits(h) + ":" +
           twoDigits(mi) + ":" + twoDigits(s) + "." + msText;
}

/// The store's document with `count` saved people as a practice collects them: names of two to
/// four words, dates from 1940 on, some with identifiers filled, saved over the last years.
std::string storeDocument(int count)
{
    static const char* given[] = {"Aarav",   "Vivaan", "Aditya", "Ishaan",  "Priya",   "Ananya",
                                  "Kavya",   "Rohan",  "Meera",  "Arjun",   "Lakshmi", "Suresh",
                                  "Deepika", "Rahul",  "Nisha",  "Vikram",  "Pooja",   "Sanjay",
                                  "Divya",   "Manoj",  "Sunita", "Karthik", "Asha",    "Gopal"};
    static const char* middle[] = {"Kumar", "Devi", "Prasad", "Chandra", "Lal",
                                   "Rani",  "Nath", "Bai",    "Mohan",   "Shankar"};
    static const char* family[] = {"Sharma", "Patel",    "Reddy", "Iyer",       "Nair",  "Gupta",
                                   "Singh",  "Das",      "Rao",   "Mehta",      "Joshi", "Banerjee",
                                   "Pillai", "Kulkarni", "Menon", "Chatterjee", "Verma", "Bhat"};
    static const char* idKeys[] = {"mobile", "bank", "vehicle", "house", "email", "business"};
    std::mt19937 random(20261215);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::string people = "[";
    for (int i = 0; i < count; ++i) {
        std::string name = given[pick(std::size(given))];
        const int words = 2 + pick(3);
        if (words >= 3)
            name += std::string(" ") + middle[pick(std::size(middle))];
        if (words == 4)
            name += std::string(" ") + given[pick(std::size(given))];
        // A number keeps the names apart, as a practice's clients are.
        name += std::string(" ") + family[pick(std::size(family))] + " " + std::to_string(i + 1);
        const std::string dob = dateTime(1940 + pick(75), 1 + pick(12), 1 + pick(28), 0, 0, 0, 0);
        std::string ids = "{";
        for (int k = 0; k < 6; ++k) {
            std::string value;
            if (pick(10) < (k == 0 ? 4 : 1)) {
                switch (k) {
                case 0:
                    value = "98" + std::to_string(10000000 + pick(89999999));
                    break;
                case 1:
                    value = std::to_string(100000000 + pick(899999999));
                    break;
                case 2:
                    value = "MH12AB" + std::to_string(1000 + pick(8999));
                    break;
                case 3:
                    value = std::to_string(1 + pick(999));
                    break;
                case 4:
                    value = "client" + std::to_string(i + 1) + "@example.com";
                    break;
                default:
                    value = "Shop " + std::to_string(i + 1);
                    break;
                }
            }
            ids += (k ? "," : "") + jsonText(idKeys[k]) + ":" + jsonText(value);
        }
        ids += "}";
        const std::string savedAt = dateTime(2020 + pick(7), 1 + pick(12), 1 + pick(28), pick(24),
                                             pick(60), pick(60), pick(1000));
        people += (i ? ",{" : "{") + std::string("\"name\":") + jsonText(name) +
                  ",\"dob\":" + jsonText(dob) + ",\"ids\":" + ids +
                  ",\"saved_at\":" + jsonText(savedAt) + "}";
    }
    people += "]";
    return R"({"name":"Vira Budar","dob":"1990-08-15T00:00:00.000","people":)" + people +
           R"(,"nameB":"","dobB":null,"mobileInput":"","businessInput":"","forecastYear":2026,)"
           R"("ids":{"mobile":"","bank":"","vehicle":"","house":"","email":"","business":""}})";
}

/// Writes the app's preferences file under the data folder `data`, as the app keeps it.
bool writePreferences(const QString& data, const std::string& members)
{
    const QString folder = data + QStringLiteral("/TAVI/numerology");
    if (!QDir().mkpath(folder))
        return false;
    QFile file(folder + QStringLiteral("/preferences.json"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const std::string text = "{" + members + "}";
    return file.write(text.data(), qint64(text.size())) == qint64(text.size());
}

struct Case
{
    const char* label;
    QString program;
    QProcessEnvironment env;
    /// The case this one is divided by; -1 for none.
    int base;
    std::vector<Sample> samples = {};
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir scratch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NUMEROLOGY_REPORT_FIRST_FRAME"), QStringLiteral("1"));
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
    // Each case has data, config and cache folders of its own, prepared before the first run.
    const auto scratchEnv = [&](const QString& name, const std::string& preferences) {
        QProcessEnvironment e = env;
        const QString data = scratch.filePath(name + QStringLiteral("/data"));
        e.insert(QStringLiteral("XDG_DATA_HOME"), data);
        e.insert(QStringLiteral("XDG_CONFIG_HOME"),
                 scratch.filePath(name + QStringLiteral("/config")));
        // What a start notes for the next one stays with its case, as with one user.
        e.insert(QStringLiteral("XDG_CACHE_HOME"),
                 scratch.filePath(name + QStringLiteral("/cache")));
        // A copy of the app running elsewhere on the machine must not take these starts over.
        const QString runtime = scratch.filePath(name + QStringLiteral("/runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (!preferences.empty() && !writePreferences(data, preferences))
            std::fprintf(stderr, "could not write the preferences of %s\n", qPrintable(name));
        return e;
    };
    const QString appProgram = dir + QStringLiteral("/../bin/numerology");
    const std::string stateKey = "\"numerology_state_v1\":";
    std::vector<Case> cases;
    cases.push_back({"app", appProgram, scratchEnv(QStringLiteral("app"), {}), 1});
    cases.push_back({"minimal window", dir + QStringLiteral("/bench_minimal_window"),
                     scratchEnv(QStringLiteral("minimal"), {}), -1});
    cases.push_back(
        {"app in Hindi", appProgram, scratchEnv(QStringLiteral("hindi"), R"("app_lang":"hi")"), 1});
    cases.push_back(
        {"app, 10,000 saved", appProgram,
         scratchEnv(QStringLiteral("people10k"), stateKey + jsonText(storeDocument(10000))), 0});
    cases.push_back(
        {"app, 50,000 saved", appProgram,
         scratchEnv(QStringLiteral("people50k"), stateKey + jsonText(storeDocument(50000))), 0});

    for (int i = 0; i < runs; ++i) {
        for (Case& c : cases) {
            if (auto s = runOnce(c.program, c.env))
                c.samples.push_back(*s);
        }
    }
    std::vector<Sample> results;
    for (const Case& c : cases) {
        if (c.samples.empty()) {
            std::fprintf(stderr, "could not run %s\n", c.label);
            return 1;
        }
        results.push_back(median(c.samples));
    }
    std::printf("median of %d runs each, interleaved\n", runs);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        std::printf("%-18s %8.1f ms to the first frame, %6.1f MiB peak", cases[k].label,
                    results[k].ms, results[k].peakMiB);
        if (const int b = cases[k].base; b >= 0)
            std::printf("   %5.2f x time, %5.2f x memory of %s", results[k].ms / results[b].ms,
                        results[k].peakMiB / results[b].peakMiB, cases[b].label);
        std::printf("\n");
    }
    return 0;
}
