#pragma once

#include <QString>

// Every address of the family web service, built from its base (scheme and host) in one place.
namespace numerology::routes {

/// This app's id on the service and in the family's shared files.
inline const QString thisAppId = QStringLiteral("numerology");

/// An app's own page: base/static/<web>/.
inline QString appPage(const QString& base, const QString& web)
{
    return base + QStringLiteral("/static/") + web + QLatin1Char('/');
}
inline QString thisAppPage(const QString& base)
{
    return appPage(base, thisAppId);
}
/// The family's app list; stamp makes each minute's request its own.
inline QString registry(const QString& base, qint64 stamp)
{
    return base + QStringLiteral("/static/tavi-apps.json?t=") + QString::number(stamp);
}
inline QString contentManifest(const QString& base, qint64 stamp)
{
    return base + QStringLiteral("/static/app-content/") + thisAppId +
           QStringLiteral("/manifest.json?t=") + QString::number(stamp);
}
/// path: the file's path as the checked manifest names it.
inline QString contentFile(const QString& base, const QString& path)
{
    return base + QStringLiteral("/static/app-content/") + thisAppId + QLatin1Char('/') + path;
}
inline QString helpTopics(const QString& base)
{
    return base + QStringLiteral("/api/v1/help/app/") + thisAppId;
}
/// action: the help service's own path after /api/v1/help/.
inline QString helpAction(const QString& base, const QString& action)
{
    return base + QStringLiteral("/api/v1/help/") + action;
}
inline QString pdfReport(const QString& base)
{
    return base + QStringLiteral("/numerology/pdf");
}

} // namespace numerology::routes
