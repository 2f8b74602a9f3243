#pragma once

// The map form of every engine result: ordered JSON objects with the result keys in their
// fixed order. Integer-keyed maps become objects with decimal-text keys; sets become
// ascending arrays; none becomes null. The dump tool and the QML bridge both use these.

#include "engine/numerology.h"

#include <nlohmann/json.hpp>

namespace numerology {

using Json = nlohmann::ordered_json;

Json toJson(const QString& text);
Json toJson(const FullReading& r);
Json toJson(const MeaningRow& r);
Json toJson(const VedicRow& r);
Json toJson(const LoshuGrid& g);
Json toJson(const GridReadings& r);
Json toJson(const Triangle& t);
Json toJson(const TriangleReading& r);
Json toJson(const std::vector<RemedyEntry>& remedies);
Json toJson(const Karmic& k);
Json toJson(const LuckyTargets& l);
Json toJson(const Lucky& l);
Json toJson(const NameLetterPlanets& p);
Json chaldeanLettersJson();
Json toJson(const Alignment& a);
Json toJson(const NameCorrection& c);
Json toJson(const NameLuck& l);
Json toJson(const BusinessName& b);
Json toJson(const MobileNumber& m);
Json toJson(const Compatibility& c);
Json toJson(const MonthForecast& f);
Json toJson(const Pinnacles& p);
Json toJson(const CheckContext& c);
Json toJson(const CheckRow& r);

/// A meaning or Vedic row that may be absent: null when there is none.
template <typename Row> Json toJson(const Row* row)
{
    return row ? toJson(*row) : Json(nullptr);
}

} // namespace numerology
