/*
 * Builds the text that a release signature covers, hashes packages with SHA-256, and signs and
 * checks with Ed25519 through libsodium. Signing runs from the package bytes through digest and
 * statement to a base64 signature. Checking decodes signature and public key, then tests them
 * against a statement the caller must rebuild byte for byte. Failures come back as empty, null or
 * false results, not as exceptions.
 */
#include "services/update_signing.h"

namespace numerology::update_signing {

namespace {

const unsigned char* bytesOf(std::string_view s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

bool ready()
{
    // sodium_init returns 1 when the library is already initialised, so repeated calls count as
    // success; only a negative result is failure.
    return sodium_init() >= 0;
}

} // namespace

std::string releaseStatement(std::string_view appId, std::string_view platform, std::int64_t build,
                             std::uint64_t length, std::string_view sha256Hex)
{
    // Build 42 with 1000 bytes gives "appId\nplatform\n42\n1000\nhash", with no newline at the
    // end. Changing order, separators or number format invalidates every signature made over the
    // old text.
    std::string s;
    s.append(appId).append("\n");
    s.append(platform).append("\n");
    s.append(std::to_string(build)).append("\n");
    s.append(std::to_string(length)).append("\n");
    s.append(sha256Hex);
    return s;
}

Sha256::Sha256()
{
    ready();
    crypto_hash_sha256_init(&m_state);
}

void Sha256::add(const void* data, std::size_t size)
{
    crypto_hash_sha256_update(&m_state, static_cast<const unsigned char*>(data), size);
}

std::string Sha256::hex()
{
    unsigned char digest[crypto_hash_sha256_BYTES];
    // Finalising consumes the state, so take the digest once per object and add nothing
    // afterwards.
    crypto_hash_sha256_final(&m_state, digest);
    char text[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(text, sizeof text, digest, sizeof digest);
    return std::string(text);
}

std::string sha256Hex(std::string_view bytes)
{
    Sha256 hash;
    hash.add(bytes.data(), bytes.size());
    return hash.hex();
}

std::string toBase64(std::string_view bytes)
{
    if (!ready())
        return {};
    const int variant = sodium_base64_VARIANT_ORIGINAL;
    // The encoded length counts a terminating zero: a 64-byte signature needs 88 characters plus
    // one, and the resize below drops that one.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytesOf(bytes), bytes.size(), variant);
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

std::optional<std::string> fromBase64(std::string_view text)
{
    if (!ready())
        return std::nullopt;
    // Room for the longest possible result: 44 characters reserve 36 bytes, of which a 32-byte key
    // fills 32.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // With an end pointer given, libsodium reports success even when it stops early, so the
    // comparison with the text's end is what rejects trailing characters.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

std::optional<KeyPair> makeKeyPair()
{
    if (!ready())
        return std::nullopt;
    KeyPair pair{std::string(crypto_sign_PUBLICKEYBYTES, '\0'),
                 std::string(crypto_sign_SECRETKEYBYTES, '\0')};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(pair.publicKey.data()),
                        reinterpret_cast<unsigned char*>(pair.secretKey.data()));
    return pair;
}

bool usablePublicKey(std::string_view publicKeyBase64)
{
    const auto key = fromBase64(publicKeyBase64);
    return key && key->size() == crypto_sign_PUBLICKEYBYTES;
}

std::string signStatement(std::string_view statement, std::string_view secretKey)
{
    // The secret key is raw bytes, unlike the base64 public key. libsodium reads a fixed count
    // from the pointer, so the length must match first.
    if (!ready() || secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return {};
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, bytesOf(statement), statement.size(), bytesOf(secretKey));
    return toBase64(std::string_view(reinterpret_cast<const char*>(sig), sizeof sig));
}

bool verifyStatement(std::string_view statement, std::string_view signatureBase64,
                     std::string_view publicKeyBase64)
{
    const auto sig = fromBase64(signatureBase64);
    const auto key = fromBase64(publicKeyBase64);
    // Both lengths are checked before the call because it takes bare pointers for signature and
    // key.
    if (!sig || !key || sig->size() != crypto_sign_BYTES ||
        key->size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(bytesOf(*sig), bytesOf(statement), statement.size(),
                                       bytesOf(*key)) == 0;
}

nlohmann::ordered_json signedReleaseEntry(std::string_view package, std::int64_t build,
                                          std::string_view zipUrl, std::string_view secretKey,
                                          std::string_view appId, std::string_view platform)
{
    const std::string sig = signStatement(
        releaseStatement(appId, platform, build, package.size(), sha256Hex(package)), secretKey);
    // An empty signature means signing failed, and the entry becomes JSON null.
    if (sig.empty())
        return nullptr;
    return nlohmann::ordered_json{
        {"build", build}, {"zip", std::string(zipUrl)}, {"size", package.size()}, {"sig", sig}};
}

} // namespace numerology::update_signing
