/*
 * Turns the engine's results into JSON trees. There is one toJson overload for each result type,
 * and the larger ones call the overloads of the parts they contain, down to the QString one where
 * Qt text becomes UTF-8. Nothing is calculated here beyond choosing keys and shapes, and no state
 * is kept between calls. The key strings are what a reader of the output depends on, so renaming
 * one changes the format even though the code still compiles.
 */
#include "engine/numerology_json.h"

namespace numerology {

namespace {

Json ints(const std::vector<int>& values)
{
    // Round brackets matter: braces could wrap the vector in a second array. An empty vector gives
    // an empty array, not null.
    return Json(values);
}

Json texts(const QStringList& values)
{
    // Started as an array because a default Json is null, and an empty list would then come out as
    // null.
    Json out = Json::array();
    for (const QString& v : values)
        out.push_back(toJson(v));
    return out;
}

Json optionalText(const std::optional<QString>& text)
{
    // Missing text stays visible as a null value under its key. Both branches must be Json for the
    // conditional to have one type.
    return text ? toJson(*text) : Json(nullptr);
}

} // namespace

Json toJson(const QString& text)
{
    // The JSON library expects strings in UTF-8, and the engine's texts contain characters outside
    // ASCII, such as long dashes.
    return text.toStdString();
}

Json toJson(const FullReading& r)
{
    // A braced list becomes an object only while every entry is a pair that starts with a string.
    // One entry of another shape would turn the whole result into an array.
    return {
        {"life_path", r.lifePath}, {"birthday", r.birthday},          {"expression", r.expression},
        {"soul_urge", r.soulUrge}, {"personality", r.personality},    {"chaldean", r.chaldean},
        {"maturity", r.maturity},  {"personal_year", r.personalYear}, {"year", r.year}};
}

Json toJson(const MeaningRow& r)
{
    return {{"title", toJson(r.title)},
            {"essence", toJson(r.essence)},
            {"strengths", toJson(r.strengths)},
            {"watch", toJson(r.watch)},
            {"career", toJson(r.career)},
            {"color", toJson(r.color)},
            {"day", toJson(r.day)}};
}

Json toJson(const VedicRow& r)
{
    // toJson(Lucky) merges these keys into its own object, so a new key here must not be "color"
    // or "day", or it would replace the value already there.
    return {{"planet", toJson(r.planet)}, {"gem", toJson(r.gem)},
            {"metal", toJson(r.metal)},   {"deity", toJson(r.deity)},
            {"mantra", toJson(r.mantra)}, {"friendly", toJson(r.friendly)},
            {"avoid", toJson(r.avoid)}};
}

Json toJson(const GridReadings& r)
{
    Json numbers = Json::array();
    for (const NumberReading& n : r.numbers) {
        numbers.push_back({{"n", n.n},
                           {"count", n.count},
                           {"governs", toJson(n.governs)},
                           {"reading", toJson(n.reading)}});
    }
    // Only decided arrows arrive here: present is true when all three digits occur and false when
    // none does. A partly filled arrow has no entry at all.
    Json arrows = Json::array();
    for (const ArrowReading& a : r.arrows) {
        arrows.push_back(
            {{"name", toJson(a.name)}, {"present", a.present}, {"desc", toJson(a.desc)}});
    }
    // One converter serves the three groups, so their entries keep the same shape. A complete
    // plane has no remedy and writes null for it.
    const auto planes = [](const std::vector<PlaneReading>& group) {
        Json out = Json::array();
        for (const PlaneReading& p : group) {
            out.push_back({{"name", toJson(p.name)},
                           {"complete", p.complete},
                           {"reading", toJson(p.reading)},
                           {"remedy", optionalText(p.remedy)}});
        }
        return out;
    };
    Json groups = Json::object();
    groups["Horizontal"] = planes(r.horizontal);
    groups["Vertical"] = planes(r.vertical);
    groups["Diagonal"] = planes(r.diagonal);
    Json out = Json::object();
    // The finished parts are moved into the result to avoid copying whole trees; they must not be
    // used after this point.
    out["numbers"] = std::move(numbers);
    out["arrows"] = std::move(arrows);
    out["planes"] = std::move(groups);
    return out;
}

Json toJson(const LoshuGrid& g)
{
    // JSON object keys are strings, so the digits are written as "1" to "9". Slot 0 is left out
    // because the grid has no cell for zero.
    Json counts = Json::object();
    for (int n = 1; n <= 9; ++n)
        counts[std::to_string(n)] = g.counts[std::size_t(n)];
    Json layout = Json::array();
    for (const auto& row : loshuLayout)
        layout.push_back(Json::array({row[0], row[1], row[2]}));
    Json out = Json::object();
    out["counts"] = std::move(counts);
    out["present"] = ints(g.present);
    out["missing"] = ints(g.missing);
    out["strengths"] = texts(g.strengths);
    out["weaknesses"] = texts(g.weaknesses);
    out["layout"] = std::move(layout);
    out["destiny"] = g.destiny;
    out["readings"] = toJson(g.readings);
    return out;
}

Json toJson(const Triangle& t)
{
    Json out = Json::object();
    out["rows"] = t.rows;
    out["apex"] = t.apex;
    return out;
}

Json toJson(const TriangleReading& r)
{
    // Starts from the plain triangle's object and adds to it, so rows and apex sit on the same
    // level as the flags instead of in a nested object.
    Json out = toJson(r.triangle);
    out["apex_is_bhagyank"] = r.apexIsBhagyank;
    out["apex_is_moolank"] = r.apexIsMoolank;
    out["apex_missing_in_grid"] = r.apexMissingInGrid;
    out["recurring"] = ints(r.recurring);
    return out;
}

Json toJson(const std::vector<RemedyEntry>& remedies)
{
    Json out = Json::array();
    for (const RemedyEntry& e : remedies) {
        // The key is spelled "colour" here but "color" in the meaning and lucky objects. A reader
        // has to use each spelling as it is written.
        out.push_back({{"n", e.n},
                       {"colour", toJson(e.colour)},
                       {"gem", toJson(e.gem)},
                       {"metal", toJson(e.metal)},
                       {"planet", toJson(e.planet)},
                       {"mantra", toJson(e.mantra)},
                       {"deity", toJson(e.deity)},
                       {"direction", toJson(e.direction)}});
    }
    return out;
}

Json toJson(const Karmic& k)
{
    // Debts and lessons are always both written, as empty arrays when there is nothing to report,
    // so a reader can loop over them without testing for the key.
    Json debts = Json::array();
    for (const KarmicDebt& d : k.debts)
        debts.push_back(
            {{"num", d.num}, {"source", toJson(d.source)}, {"meaning", toJson(d.meaning)}});
    Json lessons = Json::array();
    for (const KarmicLesson& l : k.lessons)
        lessons.push_back({{"num", l.num}, {"meaning", toJson(l.meaning)}});
    Json out = Json::object();
    out["debts"] = std::move(debts);
    out["lessons"] = std::move(lessons);
    return out;
}

Json toJson(const LuckyTargets& l)
{
    Json out = Json::object();
    out["moolank"] = l.moolank;
    out["bhagyank"] = l.bhagyank;
    out["targets"] = ints(l.targets);
    out["color"] = toJson(l.color);
    out["planet"] = toJson(l.planet);
    return out;
}

Json toJson(const Lucky& l)
{
    Json out = Json::object();
    out["color"] = toJson(l.color);
    out["day"] = toJson(l.day);
    // Without a Vedic row its seven keys are absent altogether, unlike the optional fields
    // elsewhere that are written as null. With one, they are merged beside color and day.
    if (l.vedic)
        out.update(toJson(*l.vedic));
    return out;
}

Json toJson(const NameLetterPlanets& p)
{
    Json words = Json::array();
    for (const WordPlanets& w : p.words) {
        Json letters = Json::array();
        for (const LetterPlanet& l : w.letters) {
            // The single character is wrapped in a QString so that it takes the text overload and
            // comes out as a one-letter string.
            letters.push_back(
                {{"letter", toJson(QString(l.letter))}, {"n", l.n}, {"planet", toJson(l.planet)}});
        }
        // Each word carries its own total and root, separate from the total and root of the whole
        // name written further down.
        Json word = Json::object();
        word["word"] = toJson(w.word);
        word["letters"] = std::move(letters);
        word["total"] = w.total;
        word["root"] = w.root;
        words.push_back(std::move(word));
    }
    Json mix = Json::array();
    for (const PlanetMix& m : p.mix)
        mix.push_back({{"n", m.n}, {"planet", toJson(m.planet)}, {"count", m.count}});
    Json out = Json::object();
    out["words"] = std::move(words);
    out["total"] = p.total;
    out["root"] = p.root;
    out["planet"] = optionalText(p.planet);
    out["mix"] = std::move(mix);
    return out;
}

Json chaldeanLettersJson()
{
    const auto letters = chaldeanLetters();
    Json out = Json::object();
    // All nine keys are written even when a number has no letters; its list is then empty.
    for (int n = 1; n <= 9; ++n) {
        Json list = Json::array();
        for (QChar c : letters[std::size_t(n)])
            list.push_back(toJson(QString(c)));
        out[std::to_string(n)] = std::move(list);
    }
    return out;
}

Json toJson(const Alignment& a)
{
    Json out = Json::object();
    out["total"] = a.total;
    out["root"] = a.root;
    out["verdict"] = toJson(a.verdict);
    // The band is written as its text, not as the enum's number, so reordering the enum would not
    // alter the output.
    out["band"] = toJson(bandText(a.band));
    out["aligned"] = a.aligned;
    return out;
}

Json toJson(const NameCorrection& c)
{
    Json out = Json::object();
    out["chaldean_root"] = c.chaldeanRoot;
    out["expression_root"] = c.expressionRoot;
    out["driver"] = c.driver;
    out["conductor"] = c.conductor;
    out["targets"] = ints(c.targets);
    out["aligned"] = c.aligned;
    out["tip"] = toJson(c.tip);
    return out;
}

Json toJson(const NameLuck& l)
{
    Json out = Json::object();
    out["expression"] = l.expression;
    out["life_path"] = l.lifePath;
    out["aligned"] = l.aligned;
    out["friendly"] = toJson(l.friendly);
    return out;
}

Json toJson(const BusinessName& b)
{
    Json out = Json::object();
    out["total"] = b.total;
    out["root"] = b.root;
    out["verdict"] = toJson(b.verdict);
    out["band"] = toJson(bandText(b.band));
    return out;
}

Json toJson(const MobileNumber& m)
{
    Json out = Json::object();
    out["digits"] = m.digits;
    out["total"] = m.total;
    out["root"] = m.root;
    out["verdict"] = toJson(m.verdict);
    out["band"] = toJson(bandText(m.band));
    out["harmony"] = m.harmony;
    return out;
}

Json toJson(const Compatibility& c)
{
    Json factors = Json::array();
    for (const CompatibilityFactor& f : c.factors) {
        // w is the factor's weight, s the match as a fraction and pct the same match as a rounded
        // percentage: an s of 0.75 goes with a pct of 75.
        Json j = Json::object();
        j["name"] = toJson(f.name);
        j["w"] = f.w;
        j["a"] = f.a;
        j["b"] = f.b;
        j["s"] = f.s;
        j["pct"] = f.pct;
        factors.push_back(std::move(j));
    }
    Json out = Json::object();
    out["score"] = c.score;
    out["band"] = toJson(bandText(c.band));
    out["factors"] = std::move(factors);
    // Tells a reader whether to expect four factors or only the two that come from the dates.
    out["has_names"] = c.hasNames;
    return out;
}

Json toJson(const MonthForecast& f)
{
    Json rows = Json::array();
    for (const ForecastMonth& m : f.rows)
        rows.push_back({{"month", toJson(m.month)}, {"num", m.num}, {"note", toJson(m.note)}});
    Json out = Json::object();
    out["rows"] = std::move(rows);
    out["personal_year"] = f.personalYear;
    // These four values describe today and may belong to a different year than the rows and
    // personal_year above.
    out["cur_month"] = f.curMonth;
    out["cur_month_note"] = toJson(f.curMonthNote);
    out["cur_day"] = f.curDay;
    out["cur_day_note"] = toJson(f.curDayNote);
    return out;
}

Json toJson(const Pinnacles& p)
{
    Json stages = Json::array();
    for (const Stage& s : p.stages) {
        Json j = Json::object();
        j["stage"] = s.stage;
        j["from"] = s.from;
        // The last stage is open-ended and gets null here, while its age text still reads like
        // "48+".
        j["to"] = s.to ? Json(*s.to) : Json(nullptr);
        j["age"] = toJson(s.age);
        j["pinnacle"] = s.pinnacle;
        j["challenge"] = s.challenge;
        j["pinnacle_theme"] = toJson(s.pinnacleTheme);
        j["challenge_theme"] = toJson(s.challengeTheme);
        stages.push_back(std::move(j));
    }
    Json out = Json::object();
    out["stages"] = std::move(stages);
    return out;
}

Json toJson(const CheckContext& c)
{
    Json out = Json::object();
    out["lucky"] = ints(c.lucky);
    out["missing"] = ints(c.missing);
    // Null means the name had no Latin letters, which is different from a root of 0.
    out["name_root"] = c.nameRoot ? Json(*c.nameRoot) : Json(nullptr);
    out["has_date"] = c.hasDate;
    return out;
}

Json toJson(const CheckRow& r)
{
    Json notes = Json::array();
    for (const CheckNote& n : r.notes)
        notes.push_back({{"good", n.good}, {"text", toJson(n.text)}});
    Json out = Json::object();
    out["counted"] = r.counted;
    // An item without letters or digits was not judged, so its default alignment is hidden behind
    // null and notes stays an empty array.
    out["alignment"] = r.counted ? toJson(r.alignment) : Json(nullptr);
    out["notes"] = std::move(notes);
    return out;
}

} // namespace numerology
