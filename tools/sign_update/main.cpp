// Makes the update signing key and signs release packages: prints the registry release entry of
// a package, with the signature over its release statement.

#include "services/update_signing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace signing = numerology::update_signing;

namespace {

constexpr const char* usage =
    "usage:\n"
    "  sign_update keygen SECRET_KEY_FILE\n"
    "      Writes a new secret key to SECRET_KEY_FILE (mode 0600, never over an existing file)\n"
    "      and prints the public key, the value of -DNUMEROLOGY_UPDATE_PUBLIC_KEY.\n"
    "  sign_update public-key SECRET_KEY_FILE\n"
    "      Prints the public key of an existing secret key.\n"
    "  sign_update sign --key SECRET_KEY_FILE --package ZIP --build BUILD --url HTTPS_URL\n"
    "                   [--platform linux|windows] [--app numerology]\n"
    "      Prints the release entry (\"build\", \"zip\", \"size\", \"sig\") for the registry.\n";

// Returns the exit status, so a command can report and leave in one statement. Status 1 means a
// command failed; main keeps 2 for a command line it cannot match.
int fail(const std::string& message)
{
    std::cerr << "sign_update: " << message << "\n";
    return 1;
}

/// The app keeps the package under the URL's last segment, so it must be a plain file name.
bool plainFileName(const std::string& name)
{
    // Refusing a leading dot rules out "." and ".." as well as hidden files.
    if (name.empty() || name.front() == '.')
        return false;
    for (const char c : name) {
        // The cast is needed because isalnum() is undefined for negative values, which a plain
        // char can hold for bytes above 127. A query is refused too: "app.zip?x=1" fails at the
        // question mark.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '_')
            return false;
    }
    return true;
}

// Replaces bytes with the whole content of the file. Binary mode keeps line endings as they are,
// which matters because the package is signed byte for byte.
bool readFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

/// The raw secret key from its file (base64 text), or empty.
std::string readSecretKey(const std::string& path)
{
    std::string text;
    if (!readFile(path, text))
        return {};
    // keygen ends the file with a line break, which is not part of the base64 text.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    const auto key = signing::fromBase64(text);
    // The length check is what lets publicKeyOf() hand the key to libsodium as a bare pointer.
    return key && key->size() == crypto_sign_SECRETKEYBYTES ? *key : std::string();
}

// Expects a full-length raw key, as readSecretKey() returns it. A libsodium Ed25519 secret key
// carries its public key in its second half, so this only copies it out. The string is built with
// an explicit length because the key may contain zero bytes.
std::string publicKeyOf(const std::string& secretKey)
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    crypto_sign_ed25519_sk_to_pk(pk, reinterpret_cast<const unsigned char*>(secretKey.data()));
    return signing::toBase64(std::string(reinterpret_cast<const char*>(pk), sizeof pk));
}

// Makes the pair before touching the disk, so a failure there leaves no file behind. Only the
// public key goes to stdout, where a script can capture it.
int keygen(const std::string& path)
{
    const auto pair = signing::makeKeyPair();
    if (!pair)
        return fail("libsodium could not start");
    // Created only by us and readable only by us.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail("cannot create " + path + " (does it exist already?)");
    const std::string text = signing::toBase64(pair->secretKey) + "\n";
    // A short write counts as a failure, since a cut-off key would be useless.
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    // close() stands first so that it runs even when the write failed; the other order would skip
    // it and leave the descriptor open. Removing the file then leaves no partial key, and a second
    // try is not stopped by O_EXCL.
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return fail("cannot write " + path);
    }
    std::cout << signing::toBase64(pair->publicKey) << "\n";
    return 0;
}

int publicKey(const std::string& path)
{
    const std::string secret = readSecretKey(path);
    if (secret.empty())
        return fail(path + " holds no secret key");
    std::cout << publicKeyOf(secret) << "\n";
    return 0;
}

// Checks the options and the key before it reads the package, so a mistake in them is reported
// without loading a large file. The entry is printed only after signing succeeded.
int sign(const std::map<std::string, std::string>& options)
{
    for (const char* required : {"--key", "--package", "--build", "--url"}) {
        if (!options.count(required))
            return fail(std::string("missing ") + required + "\n" + usage);
    }
    const std::string secret = readSecretKey(options.at("--key"));
    if (secret.empty())
        return fail(options.at("--key") + " holds no secret key");
    std::int64_t build = 0;
    std::istringstream buildText(options.at("--build"));
    // Reading must stop exactly at the end of the text: "12" passes, while "12a" and "12 " leave a
    // character over and are refused. A number too large for 64 bits makes the extraction itself
    // fail.
    if (!(buildText >> build) || !buildText.eof() || build <= 0)
        return fail("the build must be a whole number above 0");
    const std::string url = options.at("--url");
    if (url.rfind("https://", 0) != 0 || url.size() <= 8 ||
        !plainFileName(url.substr(url.rfind('/') + 1)))
        return fail("the URL must be https and end in the package's file name (letters, digits, "
                    "\".\", \"-\", \"_\")");
    const std::string platform = options.count("--platform") ? options.at("--platform") : "linux";
    if (platform != "linux" && platform != "windows")
        return fail("the platform is linux or windows");
    const std::string app = options.count("--app") ? options.at("--app") : "numerology";
    std::string package;
    if (!readFile(options.at("--package"), package))
        return fail("cannot read " + options.at("--package"));
    if (package.empty() || std::int64_t(package.size()) > signing::maxPackageBytes)
        return fail("the package is empty or larger than 512 MiB");
    // The whole package is in memory at this point. A null entry is how the signing call reports
    // failure.
    const auto entry = signing::signedReleaseEntry(package, build, url, secret, app, platform);
    if (entry.is_null())
        return fail("signing failed");
    std::cout << entry.dump(2) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "keygen" && argc == 3)
        return keygen(argv[2]);
    if (command == "public-key" && argc == 3)
        return publicKey(argv[2]);
    // The program name and the command make two arguments and each option adds a name and a value,
    // so a complete line has an even count: "sign --key K" gives 4. A bare "sign" passes as well
    // and is answered by sign() with the first missing option.
    if (command == "sign" && argc % 2 == 0) {
        std::map<std::string, std::string> options;
        // Starts after the command and steps over name and value together. When an option is
        // repeated, the last value wins.
        for (int i = 2; i + 1 < argc; i += 2)
            options[argv[i]] = argv[i + 1];
        return sign(options);
    }
    std::cerr << usage;
    return 2;
}
