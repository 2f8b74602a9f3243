/*
 * Picks the wording shown for a family app and for a profile field. An app's own translation goes
 * before the interface's translation of its general text, and field names are looked up by profile
 * key.
 */
#include "services/tavi_link.h"

#include "i18n/i18n.h"
#include "services/tavi_registry.h"

#include <vector>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

QString taviAbout(const TaviApp& app, const I18n& i18n)
{
    const QString own = app.aboutIn(i18n.appLang());
    return own.isEmpty() ? i18n.rt(app.about) : own;
}

QString taviFieldName(const QString& key, const I18n& i18n)
{
    static const std::vector<std::pair<QString, QString>> labels{
        {u"name"_s, u"Name"_s},
        {u"dob"_s, u"Date of birth"_s},
        {u"mobile"_s, u"Mobile"_s},
        {u"business"_s, u"Business"_s},
        {u"vehicle"_s, u"Vehicle no."_s},
        {u"plot_l"_s, u"Plot length (ft)"_s},
        {u"plot_b"_s, u"Plot breadth (ft)"_s},
        {u"bearing"_s, u"Bearing (°)"_s},
        {u"facing"_s, u"Facing"_s},
    };
    for (const auto& [k, label] : labels) {
        if (k == key)
            return i18n.rt(label);
    }
    // A key without a label is itself passed to the translation, so an unknown profile field still
    // gets a name.
    return i18n.rt(key);
}

} // namespace numerology
