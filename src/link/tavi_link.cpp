/*
 * Exchanges a user profile with other apps through one JSON file and builds the links that open
 * those apps. shareTaviProfile writes the file with a time and an author, and syncTaviProfile
 * reads it, passes over this app's own or already seen profiles and gives the rest to an apply
 * function. hookUpTavi binds both directions to a NumStore, and resync does nothing until it has
 * run. The last time taken over is kept in the preferences, so it holds across restarts.
 */
#include "tavi_link.h"

#include "date_time_text.h"
#include "num_store.h"
#include "preferences.h"
#include "tavi_apps.h"
#include "tavi_jump.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace numerology {

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

const std::array<QString, 9>& dataKeys()
{
    // The ordered JSON type writes keys as they are inserted, so the shared file follows this
    // order.
    static const std::array<QString, 9> keys{u"name"_s,     u"dob"_s,     u"mobile"_s,
                                             u"business"_s, u"vehicle"_s, u"plot_l"_s,
                                             u"plot_b"_s,   u"bearing"_s, u"facing"_s};
    return keys;
}

} // namespace

QString profileValue(const TaviProfile& profile, const QString& key)
{
    // The first entry with the key wins, and a missing key gives the same empty text as an empty
    // value.
    for (const auto& [k, v] : profile) {
        if (k == key)
            return v;
    }
    return {};
}

QString taviProfilePath()
{
    const QString appData = qEnvironmentVariable("APPDATA");
    if (!appData.isEmpty())
        return QDir(appData).filePath(u"TAVI/profile.json"_s);
    // Without APPDATA the family's apps meet in the user's configuration folder.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? QString() : QDir(config).filePath(u"TAVI/profile.json"_s);
}

TaviLink::TaviLink(Preferences& prefs, TaviRegistry& registry, QString profilePath, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_registry(registry), m_path(std::move(profilePath))
{}

TaviProfile TaviLink::loadTaviProfile() const
{
    if (m_path.isEmpty())
        return {};
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return parseTaviProfile(file.readAll());
}

TaviProfile parseTaviProfile(const QByteArray& text)
{
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below.
    const Json doc = Json::parse(text.toStdString(), nullptr, false);
    if (!doc.is_object())
        return {};
    TaviProfile out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json& v = it.value();
        // Values that are not strings are kept as their JSON text: 5 becomes "5" and null becomes
        // "null".
        out.append({QString::fromStdString(it.key()),
                    v.is_string() ? QString::fromStdString(v.get<std::string>())
                                  : QString::fromStdString(
                                        v.dump(-1, ' ', false, Json::error_handler_t::replace))});
    }
    return out;
}

std::optional<int> TaviLink::shareTaviProfile(const TaviProfile& values)
{
    Json doc = Json::object();
    // The document starts empty, so sharing replaces the earlier file's contents: keys outside the
    // list and empty values do not appear in the new file.
    for (const QString& key : dataKeys()) {
        const QString value = profileValue(values, key);
        if (!value.isEmpty())
            doc[key.toStdString()] = value.toStdString();
    }
    // Milliseconds are written as text, and syncTaviProfile turns them back into a number to
    // compare with the last time seen.
    doc["_at"] = std::to_string(QDateTime::currentMSecsSinceEpoch());
    doc["_by"] = thisAppId.toStdString();
    if (m_path.isEmpty())
        return 0;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return std::nullopt;
    // Another app may read the file at any moment: write beside it and rename into place.
    QSaveFile file(m_path);
    const std::string text = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    // Until commit succeeds the earlier file stays as it was, so a failed or short write does not
    // leave half a profile behind.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
        return std::nullopt;
    return int(m_registry.taviApps().size()) - 1;
}

void TaviLink::syncTaviProfile(const Apply& apply)
{
    const TaviProfile profile = loadTaviProfile();
    // Without the author check, this app would take its own shared details back as if another app
    // had sent them.
    if (profile.isEmpty() || profileValue(profile, u"_by"_s) == thisAppId)
        return;
    bool ok = false;
    const qint64 at = profileValue(profile, u"_at"_s).trimmed().toLongLong(&ok);
    const qint64 seen = m_prefs.integer(QLatin1String(seenKey)).value_or(0);
    // A missing or non-numeric time is ignored. With 1000 already seen, a profile stamped 1000 is
    // passed over and one stamped 1001 is taken.
    if (!ok || seen >= at)
        return;
    if (apply)
        apply(profile);
    // The time is recorded even when apply is empty, so that profile will not be offered again.
    m_prefs.setInteger(QLatin1String(seenKey), at);
    m_prefs.sync();
}

void TaviLink::resync()
{
    // This check matters because syncing with an empty function would mark the profile as seen
    // without applying it.
    if (m_apply)
        syncTaviProfile(m_apply);
}

void TaviLink::applyProfile(NumStore& store, const TaviProfile& values)
{
    const QString name = profileValue(values, u"name"_s).trimmed();
    const std::optional<QDate> dob = readDate(profileValue(values, u"dob"_s));
    // A birth date is taken only together with a name; when it is missing or unreadable, the
    // store's present date is kept.
    if (!name.isEmpty())
        store.setActive(name, dob.value_or(store.dob()));
    const QString mobile = profileValue(values, u"mobile"_s);
    if (!mobile.isEmpty())
        store.setMobile(mobile);
    const QString business = profileValue(values, u"business"_s);
    if (!business.isEmpty())
        store.setBusiness(business);
    // As with the fields above, an empty value leaves the store's own one in place.
    for (const QString& key : {u"vehicle"_s, u"house"_s}) {
        const QString value = profileValue(values, key);
        if (!value.isEmpty())
            store.setId(key, value);
    }
}

void TaviLink::hookUpTavi(NumStore& store)
{
    // Both functions below hold this plain pointer, so the store must outlive later calls to
    // resync and taviProfileOf.
    NumStore* s = &store;
    m_profileOf = [s] {
        TaviProfile p{{u"name"_s, s->name()}, {u"dob"_s, isoDate(s->dob())}};
        if (!s->mobileInput().isEmpty())
            p.append({u"mobile"_s, s->mobileInput()});
        if (!s->businessInput().isEmpty())
            p.append({u"business"_s, s->businessInput()});
        if (!s->id(u"vehicle"_s).isEmpty())
            p.append({u"vehicle"_s, s->id(u"vehicle"_s)});
        return p;
    };
    m_apply = [s](const TaviProfile& values) { applyProfile(*s, values); };
    // The function is set before this first sync, so a profile written while the app was closed is
    // taken in at once.
    syncTaviProfile(m_apply);
    // A desktop start carries no incoming link: no profile and no tab to jump to.
}

QStringList TaviLink::installedTaviApps() const
{
    // The registry is made ready before its list is read.
    m_registry.ensureTaviRegistry();
    QStringList ids;
    for (const TaviApp& app : m_registry.taviApps())
        ids.append(app.id);
    return ids;
}

QString TaviLink::openUrlOf(const TaviApp& app) const
{
    QUrl url(webUrl(app, m_registry.serviceBase()));
    QUrlQuery query;
    query.addQueryItem(u"do"_s, u"home"_s);
    query.addQueryItem(u"from"_s, thisAppId);
    // This replaces any query the address already had, so the result carries just "do" and "from".
    url.setQuery(query);
    return url.toString();
}

bool TaviLink::openTaviApp(const TaviApp& app) const
{
    // Without an opener set, the answer is false and nothing is opened.
    return m_opener && m_opener(openUrlOf(app));
}

void jumpTo(const QString& tab)
{
    if (tab.isEmpty() || tab == u"home"_s)
        return;
    taviJump().post(tab);
}

} // namespace numerology
