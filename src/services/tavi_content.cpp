/*
 * Downloads content files newer than the app and decides which translation catalog is read. The
 * refresher fetches a manifest, filters it against the version map kept in Preferences, and next()
 * then works through the queue one download at a time, recording a version only after its file is
 * written. taviContentPath reads the same map, so a downloaded catalog is used only with a
 * recorded version above thisBuild and its file in place; otherwise the built-in resource serves.
 * A refresh that has ended answers later calls with its count instead of starting again.
 */
#include "services/tavi_content.h"
#include "services/service_routes.h"

#include "services/http.h"
#include "services/json_number.h"
#include "services/tavi_registry.h"
#include "store/files.h"
#include "store/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QStandardPaths>
#include <QStringDecoder>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>

#include <cmath>

#ifdef Q_OS_UNIX
#endif

namespace numerology {

namespace tavi_content {

QString _dir()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Without this check an empty base would give "/tavi_content" at the root of the file system.
    return base.isEmpty() ? QString() : base + QStringLiteral("/tavi_content");
}

std::map<QString, qint64> _versions(const Preferences& prefs)
{
    const std::optional<QString> text = prefs.text(QLatin1String(versionsKey));
    if (!text)
        return {};
    // With false as the last argument, malformed text gives a discarded value instead of an
    // exception, and is_object() then turns it away.
    const auto doc = nlohmann::json::parse(text->toStdString(), nullptr, false);
    if (!doc.is_object())
        return {};
    std::map<QString, qint64> out;
    for (const auto& [name, version] : doc.items()) {
        if (version.is_number_integer()) {
            out[QString::fromStdString(name)] = version.get<std::int64_t>();
        } else if (version.is_number_float() && std::isfinite(version.get<double>()) &&
                   std::abs(version.get<double>()) < 9e15) {
            out[QString::fromStdString(name)] = qint64(version.get<double>());
        } else {
            // One unusable value drops the whole map, so each file counts as version 0 again and
            // the built-in catalog is read until a new download.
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

bool isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.size() > 100 || name.startsWith(QLatin1Char('.')))
        return false;
    // Explicit ASCII ranges, because QChar's own letter test also accepts other scripts. Slash,
    // backslash and colon fail here, which keeps the name from leaving the folder.
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'.' || c == u'-' || c == u'_';
    });
}

bool isOfItsKind(const QString& name, const QByteArray& body)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    utf8.decode(body);
    if (utf8.hasError())
        return false;
    const auto doc = nlohmann::json::parse(body.toStdString(), nullptr, false);
    if (doc.is_discarded())
        return false;
    if (name != QLatin1String(catalogName))
        return true;
    // Needed before the loop, which would accept an array of objects such as [{}].
    if (!doc.is_object())
        return false;
    // Texts as the catalog reader takes them: a number becomes its text, null stays English.
    return std::all_of(doc.begin(), doc.end(), [](const nlohmann::json& language) {
        return language.is_object() &&
               std::all_of(language.begin(), language.end(), [](const nlohmann::json& text) {
                   return text.is_string() || text.is_number() || text.is_null();
               });
    });
}

namespace {

// A missing key counts as 0, but a present value that wholeNumber refuses, null included, throws,
// and the refresher then gives up the whole manifest.
qint64 numberOr0(const nlohmann::ordered_json& entry, const char* key)
{
    const auto it = entry.find(key);
    if (it == entry.end())
        return 0;
    if (const std::optional<qint64> n = wholeNumber(*it))
        return *n;
    throw std::invalid_argument(key);
}

} // namespace

QStringList taviContentToFetch(const nlohmann::ordered_json& manifest,
                               const std::map<QString, qint64>& versions)
{
    QStringList out;
    const auto files = manifest.find("files");
    if (files == manifest.end() || !files->is_object())
        return out;
    for (auto it = files->begin(); it != files->end(); ++it) {
        if (!it.value().is_object())
            continue;
        const qint64 v = numberOr0(it.value(), "v");
        const qint64 minBuild = numberOr0(it.value(), "min_build");
        const QString name = QString::fromStdString(it.key());
        const auto stored = versions.find(name);
        const qint64 s = stored == versions.end() ? 0 : stored->second;
        // With build 429557, v 430000 is fetched over a stored 429900, but not over a stored
        // 430000, nor when min_build is 429558.
        if (isPlainFileName(name) && v > thisBuild && v > s && thisBuild >= minBuild)
            out.append(name);
    }
    return out;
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

QString taviContentPath(const Preferences& prefs, const QString& contentDir)
{
    using namespace tavi_content;
    const QString dir = contentDir.isEmpty() ? _dir() : contentDir;
    const auto versions = _versions(prefs);
    const auto it = versions.find(QLatin1String(catalogName));
    // After an app update the built-in catalog may be the newer one: a recorded 430000 wins over
    // build 429557 but no longer over build 430000.
    if (!dir.isEmpty() && it != versions.end() && it->second > thisBuild) {
        const QString path = QDir(dir).filePath(QLatin1String(catalogName));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QLatin1String(builtinCatalog);
}

QByteArray builtinCatalogBytes()
{
    const QResource resource{QString::fromLatin1(tavi_content::builtinCatalog)};
    // The array points into the resource's own memory, so it is valid only while the resource
    // stays loaded, and no closing zero is guaranteed.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                       qsizetype(resource.size()));
    return resource.uncompressedData();
}

void releaseBuiltinCatalogPages()
{
#ifdef Q_OS_LINUX
    const QResource resource{QString::fromLatin1(tavi_content::builtinCatalog)};
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return;
    // Only the whole pages inside the catalog: its neighbours in the file stay as they are.
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto start = quintptr(resource.data());
    // The start is rounded up and the end down. With 4096-byte pages, a start of 10000 and a size
    // of 20000, this releases 12288 to 28672, four pages.
    const quintptr first = (start + page - 1) & ~(page - 1);
    const quintptr end = (start + quintptr(resource.size())) & ~(page - 1);
    // A catalog that covers no whole page can put end below first, and the unsigned difference
    // would wrap to a huge length.
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
#endif
}

QString taviContent(const Preferences& prefs, const QString& contentDir)
{
    QFile file(taviContentPath(prefs, contentDir));
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    // Reached when the chosen file cannot be opened, for example because it vanished after its
    // path was checked.
    return readText(QLatin1String(tavi_content::builtinCatalog));
}

TaviContentRefresher::TaviContentRefresher(Preferences& prefs, Http& http, QString serviceBase,
                                           QString contentDir, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_http(http), m_base(std::move(serviceBase)),
      m_dir(std::move(contentDir))
{}

void TaviContentRefresher::refreshTaviContent(Done done)
{
    if (m_refresh.last()) {
        if (done)
            done(*m_refresh.last());
        return;
    }
    // Only the caller for whom join returns true sends the request.
    if (!m_refresh.join(std::move(done)))
        return;
    if (m_dir.isEmpty())
        m_dir = tavi_content::_dir();
    HttpRequest request;
    request.url = QUrl(routes::contentManifest(m_base, minuteStamp()));
    request.timeoutMs = manifestTimeoutMs;
    request.maxBytes = tavi_content::manifestMaxBytes;
    m_http.send(
        request,
        [this](const HttpResponse& r) {
            // The folder can still be empty if the system names no data folder; QDir would then
            // mean the current directory, so the run ends before a file is fetched.
            if (!r.completed || r.status != 200 || m_dir.isEmpty()) {
                finish(0);
                return;
            }
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = utf8.decode(r.body);
            // Kept as a member because next() looks up entries in it long after this callback has
            // returned.
            m_manifest = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
            if (utf8.hasError() || !m_manifest.is_object()) {
                finish(0);
                return;
            }
            try {
                m_queue =
                    tavi_content::taviContentToFetch(m_manifest, tavi_content::_versions(m_prefs));
            } catch (const std::exception&) {
                // The exception must not leave the callback, and finish still has to run so that
                // the callers get their count.
                finish(0);
                return;
            }
            next();
        },
        this);
}

// Each call takes one name off the queue and comes back here, directly for a skipped entry or from
// the download's callback, until the empty queue ends the run. A failed file therefore does not
// stop the others.
void TaviContentRefresher::next()
{
    if (m_queue.isEmpty()) {
        finish(m_stored);
        return;
    }
    const QString name = m_queue.takeFirst();
    // operator[] would insert a null for an unknown key, so this relies on the queue holding only
    // names from this manifest.
    const auto& entry = m_manifest["files"][name.toStdString()];
    const auto path = entry.find("path");
    const auto bytes = entry.find("bytes");
    // A missing "bytes" counts as no length at all, which no file has.
    const qint64 expected =
        bytes == entry.end() ? qint64(-1) : wholeNumber(*bytes).value_or(qint64(-1));
    // The name becomes a path below: it is checked here too, whoever filled the queue.
    if (!tavi_content::isPlainFileName(name) || path == entry.end() || !path->is_string() ||
        expected < 0 || expected > tavi_content::fileMaxBytes) {
        next();
        return;
    }
    const auto v = entry.find("v");
    const qint64 version = v == entry.end() ? 0 : wholeNumber(*v).value_or(0);
    HttpRequest request;
    request.url =
        QUrl(routes::contentFile(m_base, QString::fromStdString(path->get<std::string>())));
    request.timeoutMs = fileTimeoutMs;
    // A body longer than its entry says is no use, so none is read past that.
    request.maxBytes = expected;
    m_http.send(
        request,
        [this, name, expected, version](const HttpResponse& r) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            // store comes last in the condition, so nothing is written until status, exact length
            // and content have passed.
            if (r.completed && r.status == 200 && r.body.size() == expected &&
                tavi_content::isOfItsKind(name, r.body) &&
                store(name, QString(utf8.decode(r.body)).toUtf8())) {
                // The version follows the file: if the app stops in between, the old version
                // stands and the file is fetched again next time. The map is read afresh so that
                // versions saved for earlier files are kept.
                auto versions = tavi_content::_versions(m_prefs);
                versions[name] = version;
                tavi_content::_saveVersions(m_prefs, versions);
                // A file counts as stored only once the preferences report its version saved.
                if (m_prefs.sync())
                    ++m_stored;
            }
            next();
        },
        this);
}

bool TaviContentRefresher::store(const QString& name, const QByteArray& body) const
{
    return files::writeAtomically(QDir(m_dir).filePath(name), body);
}

void TaviContentRefresher::finish(int stored)
{
    m_refresh.finish(stored);
}

} // namespace numerology
