#pragma once

#include <QString>

#include <map>

namespace numerology {

class Preferences;

/// This app's build number, counted in minutes from 2026-01-01 00:00 UTC; content versions use
/// the same scale.
inline constexpr qint64 thisBuild = 429557;

namespace tavi_content {

inline constexpr const char* versionsKey = "tavi.content.versions";
inline constexpr const char* catalogName = "i18n.json";
inline constexpr const char* builtinCatalog = ":/assets/i18n.json";

/// The folder "tavi_content" in the app's per-user data folder.
QString _dir();
/// The stored version of each downloaded content file; empty when absent or malformed.
std::map<QString, qint64> _versions(const Preferences& prefs);
void _saveVersions(Preferences& prefs, const std::map<QString, qint64>& versions);

} // namespace tavi_content

/// The translation catalog's text: the downloaded copy when it is newer than this build,
/// else the catalog built into the app. contentDir defaults to tavi_content::_dir().
QString taviContent(const Preferences& prefs, const QString& contentDir = QString());

} // namespace numerology
