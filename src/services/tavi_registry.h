#pragma once

#include "services/coalesced.h"
#include "services/service_routes.h"

#include <QList>
#include <QObject>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>

namespace numerology {

class Http;
class Preferences;

/// This app's id within the family of apps.
using routes::thisAppId;

/// One app of the family.
struct TaviApp
{
    QString id, name, emoji, scheme, package, web, about;
    /// The description translated, by language code.
    QList<std::pair<QString, QString>> aboutT;
    std::optional<nlohmann::ordered_json> android, windows;
    /// The release entry of the Linux edition ("linux"), read like "windows".
    std::optional<nlohmann::ordered_json> linuxRelease;

    /// Throws std::invalid_argument when a member has the wrong kind of value.
    static TaviApp fromJson(const nlohmann::ordered_json& object);
    QString aboutIn(const QString& lang) const;
};

/// familyServiceBase + "/static/" + web + "/".
QString webUrl(const TaviApp& app, const QString& serviceBase);

/// The family as built into the app: 16 apps, this app the fourth.
const QList<TaviApp>& builtinTaviApps();

/// The family's app list: built in, then the cached and the published registry.
class TaviRegistry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int version READ version NOTIFY versionChanged)

public:
    static constexpr const char* cacheKey = "tavi.registry";
    static constexpr int fetchTimeoutMs = 20000;
    /// Largest registry document taken: sixteen apps with their translated about texts fit
    /// many times over.
    static constexpr qint64 maxBytes = 1024 * 1024;
    using Done = std::function<void(bool)>;

    TaviRegistry(Preferences& prefs, Http& http, QString serviceBase, QObject* parent = nullptr);

    const QList<TaviApp>& taviApps() const { return m_apps; }
    /// An empty list leaves the current one.
    void setTaviApps(const QList<TaviApp>& apps);
    std::optional<TaviApp> taviAppById(const QString& id) const;
    int version() const { return m_version; }
    QString serviceBase() const { return m_base; }

    /// Applies a registry document; false (and nothing changed) when it is unusable.
    bool apply(const QByteArray& text);
    /// Fetches the published registry; without force, one fetch per run serves every caller.
    void refreshTaviRegistry(Done done, bool force = false);
    /// Puts the cached registry in place once per run and starts the background refreshes.
    void ensureTaviRegistry(std::function<void()> done = {});
    /// Runs once, right after the cached registry is in place (the content refresh).
    void setAfterLoad(std::function<void()> afterLoad) { m_afterLoad = std::move(afterLoad); }

signals:
    void versionChanged();

private:
    void fetch(Done done);

    Preferences& m_prefs;
    Http& m_http;
    QString m_base;
    QList<TaviApp> m_apps;
    int m_version = 0;
    bool m_loaded = false;
    Coalesced<bool> m_fetch;
    std::function<void()> m_afterLoad;
};

/// Whole minutes since 1970-01-01 00:00 UTC, the cache-busting stamp of requests.
qint64 minuteStamp();

} // namespace numerology
