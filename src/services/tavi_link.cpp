/*
 * Exchanges one profile between the family's apps through a JSON file and builds the links that
 * open those apps. Sharing replaces the whole file and stamps it with the time and the writer's
 * id; syncing reads these stamps to skip this app's own profile and those already taken over. The
 * time of the last profile taken is kept in the preferences under seenKey. hookUpTavi must run
 * before resync has any effect.
 */
#include "services/tavi_link.h"

#include "services/tavi_registry.h"
#include "store/files.h"
#include "store/preferences.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace numerology {

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace {

// The keys that sharing writes, in file order, since ordered_json keeps the order of insertion.
const std::array<QString, 9>& dataKeys()
{
    static const std::array<QString, 9> keys{u"name"_s,     u"dob"_s,     u"mobile"_s,
                                             u"business"_s, u"vehicle"_s, u"plot_l"_s,
                                             u"plot_b"_s,   u"bearing"_s, u"facing"_s};
    return keys;
}

} // namespace

QString profileValue(const TaviProfile& profile, const QString& key)
{
    // The first match wins; a missing key and an empty value look the same to the caller.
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
    const Json doc = Json::parse(text.toStdString(), nullptr, false);
    if (!doc.is_object())
        return {};
    TaviProfile out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json& v = it.value();
        // Values that are not strings are kept as their JSON text: 30 becomes "30", true becomes
        // "true" and null becomes "null".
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
    for (const QString& key : dataKeys()) {
        const QString value = profileValue(values, key);
        // Empty details are left out. As the file is replaced as a whole, a detail shared earlier
        // disappears from it when it is now empty.
        if (!value.isEmpty())
            doc[key.toStdString()] = value.toStdString();
    }
    doc["_at"] = std::to_string(QDateTime::currentMSecsSinceEpoch());
    doc["_by"] = thisAppId.toStdString();
    // Without a path nothing is written, and the result is 0 rather than the nullopt of a failed
    // write.
    if (m_path.isEmpty())
        return 0;
    // Another app may read the file at any moment: it sees the old profile or the new one.
    const std::string text = doc.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (!files::writeAtomically(m_path, QByteArrayView(text.data(), qsizetype(text.size()))))
        return std::nullopt;
    // The registry list counts this app too, so the 16 built-in apps give 15.
    return int(m_registry.taviApps().size()) - 1;
}

void TaviLink::syncTaviProfile(const Apply& apply)
{
    const TaviProfile profile = loadTaviProfile();
    if (profile.isEmpty() || profileValue(profile, u"_by"_s) == thisAppId)
        return;
    bool ok = false;
    const qint64 at = profileValue(profile, u"_at"_s).trimmed().toLongLong(&ok);
    const qint64 seen = m_prefs.integer(QLatin1String(seenKey)).value_or(0);
    // A missing or non-numeric time is refused, and so is one not newer than the mark: with 1000
    // seen, 1000 is skipped and 1001 is taken.
    if (!ok || seen >= at)
        return;
    if (apply)
        apply(profile);
    // The mark moves after apply has returned, so a profile whose apply throws is offered again
    // next time.
    m_prefs.setInteger(QLatin1String(seenKey), at);
    m_prefs.sync();
}

void TaviLink::resync()
{
    // An empty function would still let syncTaviProfile mark a waiting profile as seen, though
    // nobody had received it.
    if (m_apply)
        syncTaviProfile(m_apply);
}

void TaviLink::hookUpTavi(ProfileOf profileOf, Apply apply)
{
    // Both functions are in place before the sync, so an apply that calls taviProfileOf already
    // gets the new source.
    m_profileOf = std::move(profileOf);
    m_apply = std::move(apply);
    syncTaviProfile(m_apply);
    // A desktop start carries no incoming link: no profile and no tab to jump to.
}

QStringList TaviLink::installedTaviApps() const
{
    // Loads the cached registry first. The ids are those of the registry list, this app included;
    // the device is not searched for them.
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
    // Replaces any query in the page's address, leaving do=home and from with this app's id.
    url.setQuery(query);
    return url.toString();
}

bool TaviLink::openTaviApp(const TaviApp& app) const
{
    // Without an opener set, the result is false and no address is built.
    return m_opener && m_opener(openUrlOf(app));
}

} // namespace numerology
