// The dump tool's line contract: one answer per input line, in order, with fixed keys.

#include <QProcess>
#include <QTest>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// Runs the tool once on the whole input and returns one parsed object per non-empty output line.
// If the tool cannot start, the result is empty, and the size check in the calling slot stops it
// before it indexes anything.
std::vector<Json> runDump(const QByteArray& input)
{
    QProcess p;
    // Extends the inherited environment instead of replacing it, so the child process keeps its
    // usual paths. The service base is fixed because it shows up in the last line of the reading
    // text.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NUMEROLOGY_FAMILY_SERVICE_BASE"),
               QStringLiteral("https://svc.test"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ENGINE_DUMP_PATH), QStringList());
    if (!p.waitForStarted())
        return {};
    p.write(input);
    // Signals end of input. A tool that reads until its input ends would otherwise keep waiting,
    // and the wait below would run into its 30 second limit.
    p.closeWriteChannel();
    p.waitForFinished(30000);
    std::vector<Json> out;
    // Output that ends in a newline leaves an empty last piece after the split; it is not an
    // answer and is skipped.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            out.push_back(Json::parse(line.toStdString()));
    }
    return out;
}

// Returns the keys in the order the tool wrote them. This works because ordered_json keeps
// insertion order, where the default json type would sort them by name.
std::vector<std::string> keysOf(const Json& j)
{
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

} // namespace

// Runs the real executable through its standard input and output, so these slots cover parsing,
// key names and JSON formatting. The numbers themselves are only sampled here.
class TestEngineDump : public QObject
{
    Q_OBJECT

private slots:
    void fullLine()
    {
        const auto out = runDump(
            R"({"name": "Vira Budar", "dob": "1990-08-15", "today": "2031-03-14", "name_b": "Zoe", "dob_b": "1987-11-29", "text": "Shop 24"})"
            "\n");
        QCOMPARE(out.size(), std::size_t(1));
        const Json& j = out[0];
        const std::vector<std::string> keys{
            "core",          "loshu",         "triangle", "letter_planets",  "name_luck",
            "lucky_targets", "karmic",        "remedies", "name_correction", "forecast",
            "pinnacles",     "compatibility", "business", "mobile",          "align_name",
            "align_number",  "reading_text"};
        QCOMPARE(keysOf(j), keys);
        QCOMPARE(j["core"]["year"].get<int>(), 2031);
        QCOMPARE(keysOf(j["core"]),
                 (std::vector<std::string>{"life_path", "birthday", "expression", "soul_urge",
                                           "personality", "chaldean", "maturity", "personal_year",
                                           "year"}));
        // Comparing the dumped text pins key order and number format as well as the values. Digits
        // that do not occur are still listed, with 0.
        QCOMPARE(j["loshu"]["counts"].dump(),
                 std::string(R"({"1":2,"2":0,"3":0,"4":0,"5":1,"6":1,"7":0,"8":1,"9":2})"));
        QCOMPARE(j["loshu"]["layout"].dump(), std::string("[[4,9,2],[3,5,7],[8,1,6]]"));
        QCOMPARE(j["loshu"]["readings"]["planes"]["Diagonal"].size(), std::size_t(2));
        QVERIFY(j["loshu"]["readings"]["planes"]["Horizontal"][0]["remedy"].is_string());
        QCOMPARE(j["triangle"]["apex"].get<int>(), 9);
        QCOMPARE(j["letter_planets"]["planet"].get<std::string>(), std::string("Ketu"));
        QCOMPARE(j["lucky_targets"]["targets"].dump(), std::string("[3,5,6,9]"));
        QCOMPARE(j["karmic"]["debts"][0]["source"].get<std::string>(), std::string("Soul Urge"));
        QCOMPARE(j["remedies"][0]["direction"].get<std::string>(), std::string("South-West (SW)"));
        QCOMPARE(j["forecast"]["rows"].size(), std::size_t(12));
        // The open end of the last stage is written as null; the key is not left out.
        QVERIFY(j["pinnacles"]["stages"][3]["to"].is_null());
        QCOMPARE(j["pinnacles"]["stages"][3]["age"].get<std::string>(), std::string("49+"));
        QCOMPARE(j["compatibility"]["factors"].size(), std::size_t(4));
        QCOMPARE(j["compatibility"]["factors"][0]["w"].dump(), std::string("0.35"));
        QVERIFY(j["compatibility"]["has_names"].get<bool>());
        // The same text is counted in different ways. S 3 + H 5 + O 7 + P 8 = 23 for the business
        // name, 23 + 2 + 4 = 29 once the digits join in, and the mobile check sees two digits.
        QCOMPARE(j["business"]["total"].get<int>(), 23);
        QCOMPARE(j["align_name"]["total"].get<int>(), 29);
        QCOMPARE(j["mobile"]["digits"].get<int>(), 2);
        const std::string text = j["reading_text"].get<std::string>();
        // rfind with start position 0 can match just at the beginning, so this is a prefix test.
        // The date appears day first, unlike in the input.
        QVERIFY(text.rfind("Numerology reading — Vira Budar (15-08-1990)\n", 0) == 0);
        const std::string tail =
            "\n\nMade with TAVI Numerology: https://svc.test/static/numerology/";
        // The length is tested first because the subtraction is unsigned and would wrap around for
        // a text shorter than the tail.
        QVERIFY(text.size() > tail.size() &&
                text.compare(text.size() - tail.size(), tail.size(), tail) == 0);
    }

    void optionalMembersAbsent()
    {
        const auto out = runDump(R"({"name": "आशा", "dob": "2000-01-10", "today": "2026-12-15"})"
                                 "\n");
        QCOMPARE(out.size(), std::size_t(1));
        const Json& j = out[0];
        // Members whose input was not given are left out entirely, while a value that was computed
        // but came to nothing stays: the planet is null and the expression is 0.
        QVERIFY(!j.contains("compatibility"));
        QVERIFY(!j.contains("business"));
        QVERIFY(!j.contains("align_number"));
        QVERIFY(j["letter_planets"]["planet"].is_null());
        QCOMPARE(j["core"]["expression"].get<int>(), 0);
        QVERIFY(j["reading_text"].get<std::string>().find("आशा") != std::string::npos);
    }

    void compatibilityWithoutSecondName()
    {
        // A second date is enough for the compatibility member; without a second name it rests on
        // the dates alone. Both dates are equal, which gives 100.
        const auto out = runDump(
            R"({"name": "Asha", "dob": "2000-01-10", "today": "2026-12-15", "dob_b": "2000-01-10"})"
            "\n");
        QCOMPARE(out.size(), std::size_t(1));
        QCOMPARE(out[0]["compatibility"]["score"].get<int>(), 100);
        QVERIFY(!out[0]["compatibility"]["has_names"].get<bool>());
    }

    void malformedLinesAnswerInPlace()
    {
        const QByteArray good = R"({"name": "A", "dob": "2000-01-01", "today": "2026-01-01"})";
        // Eleven lines, nine of them bad: no JSON, an array instead of an object, a missing name,
        // a day that February does not have, a number as name, a date without dashes, a number as
        // text, an empty line, and bytes that are not valid UTF-8. The valid line comes first and
        // last, the second time with a carriage return.
        const QByteArray input =
            good +
            "\n"
            "not json\n"
            "[1, 2]\n"
            R"({"dob": "2000-01-01", "today": "2026-01-01"})"
            "\n"
            R"({"name": "A", "dob": "1990-02-30", "today": "2026-01-01"})"
            "\n"
            R"({"name": 5, "dob": "1990-02-03", "today": "2026-01-01"})"
            "\n"
            R"({"name": "A", "dob": "19900203", "today": "2026-01-01"})"
            "\n"
            R"({"name": "A", "dob": "1990-02-03", "today": "2026-01-01", "text": 7})"
            "\n"
            "\n"
            "\xff\xfe\n" +
            good + "\r\n";
        const auto out = runDump(input);
        // The empty input line gets an answer too, so callers can pair input and output by
        // position.
        QCOMPARE(out.size(), std::size_t(11));
        QVERIFY(out.front().contains("core"));
        // Skips the first and last answers. Writing i + 1 < size avoids subtracting from an
        // unsigned size.
        for (std::size_t i = 1; i + 1 < out.size(); ++i) {
            QVERIFY2(out[i].contains("error") && out[i].size() == 1, out[i].dump().c_str());
            QVERIFY(out[i]["error"].is_string());
        }
        // Equal answers show that the bad lines in between did not affect later ones and that a
        // carriage return before the newline is accepted.
        QVERIFY(out.back() == out.front());
    }
};

// Creates a QCoreApplication for the process handling, without needing a display; the APPLESS
// variant would create no application object.
QTEST_GUILESS_MAIN(TestEngineDump)
#include "tst_engine_dump.moc"
