#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace numerology {

class NumStore;
class Preferences;
class TaviRegistry;
struct TaviApp;

/// Profile values: key and text, in the order they were read or built.
using TaviProfile = QList<std::pair<QString, QString>>;

QString profileValue(const TaviProfile& profile, const QString& key);
/// The values of a profile file's text; empty when it is not a JSON object.
TaviProfile parseTaviProfile(const QByteArray& text);

/// The profile file shared by the family's apps; empty when there is none.
QString taviProfilePath();

/// The shared profile link: the profile file, taking over another app's profile, sharing this
/// app's details and opening the family's apps.
class TaviLink : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* seenKey = "tavi.profile_seen.numerology";
    using Apply = std::function<void(const TaviProfile&)>;
    using UrlOpener = std::function<bool(const QString& url)>;

    /// profilePath: the file to use; taviProfilePath() unless a test gives its own.
    TaviLink(Preferences& prefs, TaviRegistry& registry, QString profilePath,
             QObject* parent = nullptr);

    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }

    TaviProfile loadTaviProfile() const;
    /// Writes the nine data keys, "_at" and "_by"; the number of other apps that can read them
    /// (0 when there is no profile file), or nothing when the file could not be written.
    std::optional<int> shareTaviProfile(const TaviProfile& values);
    /// Takes over a profile written by another app, once per profile.
    void syncTaviProfile(const Apply& apply);
    /// Runs syncTaviProfile with the apply-function set by hookUpTavi (the return to the
    /// foreground calls this).
    void resync();

    /// Connects the store: its details for sharing, and other apps' profiles taken into it.
    void hookUpTavi(NumStore& store);
    TaviProfile taviProfileOf() const { return m_profileOf ? m_profileOf() : TaviProfile(); }
    static void applyProfile(NumStore& store, const TaviProfile& values);

    QStringList installedTaviApps() const;
    bool openTaviApp(const TaviApp& app) const;
    QString openUrlOf(const TaviApp& app) const;

private:
    Preferences& m_prefs;
    TaviRegistry& m_registry;
    QString m_path;
    UrlOpener m_opener;
    Apply m_apply;
    std::function<TaviProfile()> m_profileOf;
};

/// Posts a tab jump for the home shell; "home" and an empty name do nothing.
void jumpTo(const QString& tab);

/// The family services' own lookup for twelve languages, falling back to the catalog.
QString rt(const QString& text);
QString taviAbout(const TaviApp& app);
QString taviFieldName(const QString& key);
/// Every English text of the rt table, for the catalog's key inventory.
QStringList rtKeys();

} // namespace numerology
