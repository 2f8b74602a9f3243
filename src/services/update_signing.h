#pragma once

// The signed release statement of an update package, shared by the app, the signing tool and
// the tests; libsodium only, no Qt.

#include <nlohmann/json.hpp>
#include <sodium.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numerology::update_signing {

/// No package is ever larger than this, whatever its release entry announces.
inline constexpr std::int64_t maxPackageBytes = std::int64_t(512) * 1024 * 1024;

/// The one text a release signature covers, lines joined by "\n": app id, platform, build,
/// package length in bytes and the package's SHA-256 in lowercase hex.
std::string releaseStatement(std::string_view appId, std::string_view platform, std::int64_t build,
                             std::uint64_t length, std::string_view sha256Hex);

/// SHA-256 of bytes fed piece by piece.
class Sha256
{
public:
    Sha256();
    void add(const void* data, std::size_t size);
    /// Lowercase hex of the digest; ends the hashing.
    std::string hex();

private:
    crypto_hash_sha256_state m_state;
};

std::string sha256Hex(std::string_view bytes);

std::string toBase64(std::string_view bytes);
/// Nothing when the text is not strict base64.
std::optional<std::string> fromBase64(std::string_view text);

struct KeyPair
{
    std::string publicKey; // raw, crypto_sign_PUBLICKEYBYTES
    std::string secretKey; // raw, crypto_sign_SECRETKEYBYTES
};
/// A fresh Ed25519 key pair; nothing when libsodium cannot start.
std::optional<KeyPair> makeKeyPair();

/// True when the base64 text decodes to an Ed25519 public key of the right length.
bool usablePublicKey(std::string_view publicKeyBase64);
/// The base64 Ed25519 signature of the statement; empty when the key is not a secret key.
std::string signStatement(std::string_view statement, std::string_view secretKey);
bool verifyStatement(std::string_view statement, std::string_view signatureBase64,
                     std::string_view publicKeyBase64);

/// The registry release entry of a package: "build", "zip", "size" and "sig" over the statement
/// of the package's bytes. Null when the key is not a secret key.
nlohmann::ordered_json signedReleaseEntry(std::string_view package, std::int64_t build,
                                          std::string_view zipUrl, std::string_view secretKey,
                                          std::string_view appId, std::string_view platform);

} // namespace numerology::update_signing
