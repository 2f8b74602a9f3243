#pragma once

#include "i18n/i18n.h"
#include "services/coalesced.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>

namespace numerology {

class Http;
class Preferences;

/// This app's build number, counted in minutes from 2026-01-01 00:00 UTC; content versions use
/// the same scale.
inline constexpr qint64 thisBuild = 429557;

namespace tavi_content {

inline constexpr const char* versionsKey = "tavi.content.versions";
inline constexpr const char* catalogName = "i18n.json";
inline constexpr const char* builtinCatalog = builtinCatalogResource;

/// Largest manifest taken; it lists a handful of files.
inline constexpr qint64 manifestMaxBytes = 256 * 1024;
/// Largest content file taken, whatever its entry announces; the catalog is about 1.5 MB.
inline constexpr qint64 fileMaxBytes = 16 * 1024 * 1024;

/// A manifest name that may become a file of the content folder: ASCII letters, digits, ".",
/// "-" and "_", not starting with "." and at most 100 characters, so never a path of any
/// platform, "." or "..".
bool isPlainFileName(const QString& name);
/// Whether a downloaded file holds what its name says: the catalog an object of language
/// objects of texts, any other file a JSON document; both as UTF-8.
bool isOfItsKind(const QString& name, const QByteArray& body);

/// The folder "tavi_content" in the app's per-user data folder.
QString _dir();
/// The stored version of each downloaded content file; empty when absent or malformed.
std::map<QString, qint64> _versions(const Preferences& prefs);
void _saveVersions(Preferences& prefs, const std::map<QString, qint64>& versions);

/// The files of a manifest to download, in manifest order: plain file names, newer than this
/// build and than the stored copy, and allowed for this build. Throws std::invalid_argument
/// when a "v" or "min_build" is not a number.
QStringList taviContentToFetch(const nlohmann::ordered_json& manifest,
                               const std::map<QString, qint64>& versions);

} // namespace tavi_content

/// Downloads newer content files announced by the family web service, once per run.
class TaviContentRefresher : public QObject
{
    Q_OBJECT

public:
    static constexpr int manifestTimeoutMs = 20000;
    static constexpr int fileTimeoutMs = 90000;
    using Done = std::function<void(int stored)>;

    /// contentDir empty: the content folder of the app.
    TaviContentRefresher(Preferences& prefs, Http& http, QString serviceBase,
                         QString contentDir = QString(), QObject* parent = nullptr);

    /// Starts the refresh on the first call; every call gets the count of stored files.
    void refreshTaviContent(Done done = {});

private:
    void finish(int stored);
    void next();
    /// Puts a checked file into the content folder; false when it could not.
    bool store(const QString& name, const QByteArray& body) const;

    Preferences& m_prefs;
    Http& m_http;
    QString m_base;
    QString m_dir;
    Coalesced<int> m_refresh;
    nlohmann::ordered_json m_manifest;
    QStringList m_queue;
    int m_stored = 0;
};

/// The translation catalog's text: the downloaded copy when it is newer than this build,
/// else the catalog built into the app. contentDir defaults to tavi_content::_dir().
QString taviContent(const Preferences& prefs, const QString& contentDir = QString());
/// Where that text is read from: the downloaded copy's path or the built-in catalog's.
QString taviContentPath(const Preferences& prefs, const QString& contentDir = QString());
/// The built-in catalog's bytes, read where the app holds them: it is stored uncompressed, so
/// nothing is unpacked or copied to read one language of it.
QByteArray builtinCatalogBytes();
/// Lets the system take back the memory the built-in catalog was read through; it reads the
/// pages again from the app's file if they are touched later.
void releaseBuiltinCatalogPages();

} // namespace numerology
