#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace numerology {

class I18n;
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
    using ProfileOf = std::function<TaviProfile()>;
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

    /// Connects the app's details: profileOf gives what sharing writes, apply takes another
    /// app's profile in; takes over a waiting profile at once.
    void hookUpTavi(ProfileOf profileOf, Apply apply);
    TaviProfile taviProfileOf() const { return m_profileOf ? m_profileOf() : TaviProfile(); }

    QStringList installedTaviApps() const;
    bool openTaviApp(const TaviApp& app) const;
    QString openUrlOf(const TaviApp& app) const;

private:
    Preferences& m_prefs;
    TaviRegistry& m_registry;
    QString m_path;
    UrlOpener m_opener;
    Apply m_apply;
    ProfileOf m_profileOf;
};

/// An app's about text in the interface language: its own translation, else the family's words.
QString taviAbout(const TaviApp& app, const I18n& i18n);
QString taviFieldName(const QString& key, const I18n& i18n);

} // namespace numerology
