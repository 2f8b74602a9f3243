// Reads one JSON object per line and prints every engine result for it, one compact JSON
// object per line, for golden and differential tests.

#include "config/build_config.h"
#include "engine/numerology_json.h"
#include "services/service_routes.h"

#include <QRegularExpression>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

using namespace numerology;

namespace {

// Thrown for a line that is valid JSON but has the wrong shape; main() turns it into an error
// line.
struct BadInput
{
    std::string message;
};

// Only an absent optional member gives an empty text. One that is present but not a string, null
// included, is refused even when optional.
QString textMember(const Json& in, const char* key, bool required)
{
    const auto it = in.find(key);
    if (it == in.end()) {
        if (required)
            throw BadInput{std::string("missing member \"") + key + "\""};
        return {};
    }
    if (!it->is_string())
        throw BadInput{std::string("member \"") + key + "\" must be a text"};
    return QString::fromStdString(it->get<std::string>());
}

// An optional date may be absent, but when present it is checked like a required one. The pattern
// fixes the form and QDate the calendar: "2023-02-29" fits the pattern and is still refused.
std::optional<QDate> dateMember(const Json& in, const char* key, bool required)
{
    if (!required && !in.contains(key))
        return std::nullopt;
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QString text = textMember(in, key, true);
    const auto m = form.match(text);
    const QDate date =
        m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                     : QDate();
    if (!date.isValid())
        throw BadInput{std::string("member \"") + key + "\" must be a date YYYY-MM-DD"};
    return date;
}

Json dumpLine(const std::string& line, const QString& appPage)
{
    const Json in = Json::parse(line);
    if (!in.is_object())
        throw BadInput{"a line must hold one JSON object"};
    const QString name = textMember(in, "name", true);
    // Reading the value directly is sound because a required date either exists or throws.
    const QDate dob = *dateMember(in, "dob", true);
    // The current day comes from the input and not from the clock, so the same line gives the same
    // forecast whenever it is run.
    const QDate today = *dateMember(in, "today", true);
    const std::optional<QDate> dobB = dateMember(in, "dob_b", false);
    const QString nameB = textMember(in, "name_b", false);
    // Presence is kept apart from the text: an empty "text" still asks for the business, mobile
    // and alignment results, while a missing one leaves them out.
    const bool hasText = in.contains("text");
    const QString text = textMember(in, "text", false);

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
    // A missing "name_b" does not prevent this result; the second name is then empty.
    if (dobB)
        out["compatibility"] = toJson(compatibilityDeep(dob, *dobB, name, nameB));
    if (hasText) {
        out["business"] = toJson(businessName(text));
        out["mobile"] = toJson(mobileNumber(text, dob));
        out["align_name"] = toJson(alignName(text, targets.targets));
        out["align_number"] = toJson(alignNumber(text, targets.targets));
    }
    out["reading_text"] = toJson(readingText(name, dob, appPage));
    return out;
}

} // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    const char* base = std::getenv("NUMEROLOGY_FAMILY_SERVICE_BASE");
    // The variable wins only when it is set and not empty; otherwise the address from the build
    // configuration is used.
    const QString appPage = routes::thisAppPage(base && *base ? QString::fromUtf8(base)
                                                              : build_config::familyServiceBase());
    std::string line;
    while (std::getline(std::cin, line)) {
        // Input with Windows line ends leaves a carriage return that getline() does not remove.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        Json out;
        try {
            out = dumpLine(line, appPage);
        } catch (const BadInput& e) {
            // A bad line gives an error object and the loop goes on. Even an empty line, which
            // does not parse, gets its answer, so output line n belongs to input line n.
            out = Json{{"error", e.message}};
        } catch (const Json::exception& e) {
            out = Json{{"error", std::string("not a JSON object: ") + e.what()}};
        }
        // Invalid UTF-8 is replaced because throwing here, outside the try block, would end the
        // program. The flush lets a caller send one line and wait for its result before sending
        // the next.
        std::cout << out.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n' << std::flush;
    }
    return 0;
}
