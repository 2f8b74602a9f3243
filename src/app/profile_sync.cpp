/*
 * Translates between the store and the link's list of key and value pairs. connect registers both
 * directions as callbacks: profileOf reads the store at the time of the call, and apply writes
 * values back through the store's setters.
 */
#include "app/profile_sync.h"

#include "store/date_time_text.h"
#include "store/num_store.h"

namespace numerology::profile_sync {

using namespace Qt::Literals::StringLiterals;

TaviProfile profileOf(const NumStore& store)
{
    // Name and date go in unconditionally; the other entries only when filled.
    TaviProfile p{{u"name"_s, store.name()}, {u"dob"_s, isoDate(store.dob())}};
    if (!store.mobileInput().isEmpty())
        p.append({u"mobile"_s, store.mobileInput()});
    if (!store.businessInput().isEmpty())
        p.append({u"business"_s, store.businessInput()});
    if (!store.id(u"vehicle"_s).isEmpty())
        p.append({u"vehicle"_s, store.id(u"vehicle"_s)});
    return p;
}

void apply(NumStore& store, const TaviProfile& values)
{
    const QString name = profileValue(values, u"name"_s).trimmed();
    const std::optional<QDate> dob = readDate(profileValue(values, u"dob"_s));
    // A date that cannot be read keeps the store's own; a date without a name is dropped.
    if (!name.isEmpty())
        store.setActive(name, dob.value_or(store.dob()));
    const QString mobile = profileValue(values, u"mobile"_s);
    if (!mobile.isEmpty())
        store.setMobile(mobile);
    const QString business = profileValue(values, u"business"_s);
    if (!business.isEmpty())
        store.setBusiness(business);
    for (const QString& key : {u"vehicle"_s, u"house"_s}) {
        const QString value = profileValue(values, key);
        if (!value.isEmpty())
            store.setId(key, value);
    }
}

void connect(TaviLink& link, NumStore& store)
{
    // The callbacks keep this pointer, so the store must outlive their use by the link.
    NumStore* s = &store;
    link.hookUpTavi([s] { return profileOf(*s); },
                    [s](const TaviProfile& values) { apply(*s, values); });
}

} // namespace numerology::profile_sync
