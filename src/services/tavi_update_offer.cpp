#include "services/tavi_update_offer.h"

#include "engine/numerology.h"

#include "services/json_number.h"
#include "services/tavi_content.h"
#include "services/tavi_update_package.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUrl>

#include <sodium.h>

namespace numerology {

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

std::optional<Json> releaseEntry(const TaviApp& app)
{
#ifdef Q_OS_WIN
    return app.windows;
#else
    return app.linuxRelease;
#endif
}

QString updatePlatform()
{
#ifdef Q_OS_WIN
    return u"windows"_s;
#else
    return u"linux"_s;
#endif
}

namespace {

/// A whole number member: 0 when absent; nullopt when present but not a number.
std::optional<qint64> number(const Json& entry, const char* key)
{
    const auto it = entry.find(key);
    if (it == entry.end() || it->is_null())
        return 0;
    return wholeNumber(*it);
}

/// The "sig" member when it is base64 of a signature's length, else empty.
QByteArray signature(const Json& entry)
{
    const auto sig = entry.find("sig");
    if (sig == entry.end() || !sig->is_string())
        return {};
    const QByteArray text = QByteArray::fromStdString(sig->get<std::string>());
    const auto decoded =
        QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() == crypto_sign_BYTES ? text : QByteArray();
}

} // namespace

std::optional<TaviUpdate> taviOffer(const TaviApp& app, qint64 build)
{
    const std::optional<Json> entry = releaseEntry(app);
    if (!entry || !entry->is_object())
        return std::nullopt;
    const std::optional<qint64> remote = number(*entry, "build");
    const std::optional<qint64> size = number(*entry, "size");
    if (!remote || !size || build >= *remote)
        return std::nullopt;
    // Without an announced length the download could not be bounded.
    if (*size <= 0 || *size > maxPackageBytes)
        return std::nullopt;
    const auto zip = entry->find("zip");
    if (zip == entry->end() || !zip->is_string())
        return std::nullopt;
    const QString url = QString::fromStdString(zip->get<std::string>());
    // The URL's last segment names the package file in the updates folder.
    if (!url.startsWith(u"https://"_s) || url.size() <= 8 ||
        !tavi_content::isPlainFileName(QUrl(url).fileName()))
        return std::nullopt;
    TaviUpdate u;
    u.app = app;
    u.build = *remote;
    u.size = *size;
    u.zip = url;
    u.signature = signature(*entry);
    if (u.signature.isEmpty())
        return std::nullopt;
    return u;
}

QString taviBuildDate(qint64 build)
{
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    return _dmy(start.addSecs((build + 330) * 60).date());
}

} // namespace numerology
