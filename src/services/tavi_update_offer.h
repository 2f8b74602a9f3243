#pragma once

#include "services/tavi_registry.h"
#include "services/update_signing.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace numerology {

inline constexpr qint64 maxPackageBytes = update_signing::maxPackageBytes;

/// One offered update of an app.
struct TaviUpdate
{
    TaviApp app;
    qint64 build = 0;
    /// The package's length in bytes, as the release entry announces it (always above 0).
    qint64 size = 0;
    QString zip;
    /// Base64 Ed25519 signature of the release statement ("sig" of the release entry).
    QByteArray signature;
};

/// The release entry of this platform's edition: "windows" on Windows, "linux" elsewhere.
std::optional<nlohmann::ordered_json> releaseEntry(const TaviApp& app);
/// The platform named in release statements: "windows" or "linux".
QString updatePlatform();
/// An update when the entry offers a build above `build` with an https package URL ending in a
/// plain file name, a "size" up to maxPackageBytes and a "sig" that is a base64 signature.
std::optional<TaviUpdate> taviOffer(const TaviApp& app, qint64 build);
/// The build's instant in Indian Standard Time as dd-MM-yyyy.
QString taviBuildDate(qint64 build);

} // namespace numerology
