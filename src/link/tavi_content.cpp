/*
 * Chooses the text of the translation catalog: a downloaded file when its stored version is above
 * thisBuild, else the built-in resource. The versions live in the preferences as one JSON object
 * that _saveVersions writes and _versions reads back. Missing or malformed versions read as an
 * empty map, which leads to the built-in text.
 */
#include "tavi_content.h"

#include "preferences.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <cmath>

namespace numerology {

namespace tavi_content {

QString _dir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/tavi_content");
}

std::map<QString, qint64> _versions(const Preferences& prefs)
{
    const std::optional<QString> text = prefs.text(QLatin1String(versionsKey));
    if (!text)
        return {};
    const auto doc = nlohmann::json::parse(text->toStdString(), nullptr, false);
    if (!doc.is_object())
        return {};
    std::map<QString, qint64> out;
    for (const auto& [name, version] : doc.items()) {
        if (version.is_number_integer()) {
            out[QString::fromStdString(name)] = version.get<std::int64_t>();
        } else if (version.is_number_float() && std::isfinite(version.get<double>()) &&
                   std::abs(version.get<double>()) < 9e15) {
            // The fraction is cut off, so 429558.9 becomes 429558. The bound checked before keeps
            // the value inside the range of qint64, since converting a larger double would be
            // undefined.
            out[QString::fromStdString(name)] = qint64(version.get<double>());
        } else {
            // One entry that is not a usable number discards the whole map, including entries
            // already read.
            return {};
        }
    }
    return out;
}

void _saveVersions(Preferences& prefs, const std::map<QString, qint64>& versions)
{
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [name, version] : versions)
        doc[name.toStdString()] = version;
    prefs.setText(QLatin1String(versionsKey), QString::fromStdString(doc.dump()));
}

} // namespace tavi_content

namespace {

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

QString taviContent(const Preferences& prefs, const QString& contentDir)
{
    using namespace tavi_content;
    const QString dir = contentDir.isEmpty() ? _dir() : contentDir;
    const auto versions = _versions(prefs);
    const auto it = versions.find(QLatin1String(catalogName));
    // An equal version still selects the built-in catalog: 429557 does not pass, 429558 does. A
    // file that cannot be opened falls through to the built-in text as well.
    if (!dir.isEmpty() && it != versions.end() && it->second > thisBuild) {
        QFile file(QDir(dir).filePath(QLatin1String(catalogName)));
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll());
    }
    return readText(QLatin1String(builtinCatalog));
}

} // namespace numerology
