/*
 * Keeps the list of family apps and brings it up to date in stages. The list starts as the
 * built-in one; the first ensureTaviRegistry call applies the cached document and then starts a
 * fetch of the published one. Cached and fetched text both pass through apply, which replaces the
 * list as a whole or not at all and announces the change through the version. A fetched document
 * is cached after it has been applied, ready for the next run. Concurrent refreshes share one
 * request through m_fetch unless a caller forces its own.
 */
#include "services/tavi_registry.h"

#include "services/http.h"
#include "store/preferences.h"

#include <QDateTime>
#include <QStringDecoder>

#include <stdexcept>

namespace numerology {

using Json = nlohmann::ordered_json;

namespace {

/// A value in text form: a text as it is, a number in decimal, null as "null".
QString textOf(const Json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// A missing member gives the text "null", the same as a JSON null, so an app without a name is
// accepted with the name "null" and not rejected.
QString member(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? QStringLiteral("null") : textOf(*it);
}

// For members that may be absent: missing and null both give an empty text, which callers can test
// with isEmpty.
QString optionalMember(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() || it->is_null() ? QString() : textOf(*it);
}

std::optional<Json> objectMember(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    // A present value of another kind throws, which makes apply refuse the whole document; missing
    // or null just means there is no entry.
    if (!it->is_object())
        throw std::invalid_argument(key);
    return *it;
}

// All seven parameters are QString, so the compiler does not notice swapped arguments. The emoji
// comes before the scheme here, unlike the order in which fromJson reads them. Translations and
// release entries stay empty.
TaviApp row(QString id, QString name, QString emoji, QString scheme, QString package, QString web,
            QString about)
{
    TaviApp app;
    app.id = std::move(id);
    app.name = std::move(name);
    app.emoji = std::move(emoji);
    app.scheme = std::move(scheme);
    app.package = std::move(package);
    app.web = std::move(web);
    app.about = std::move(about);
    return app;
}

} // namespace

TaviApp TaviApp::fromJson(const Json& object)
{
    if (!object.is_object())
        throw std::invalid_argument("app");
    TaviApp app;
    app.id = member(object, "id");
    app.name = member(object, "name");
    app.scheme = member(object, "scheme");
    app.package = member(object, "package");
    app.emoji = optionalMember(object, "emoji");
    app.about = optionalMember(object, "about");
    const auto web = object.find("web");
    // The id must already be read at this point, because it stands in for a missing web folder: id
    // "tarot" without "web" gives the folder "tarot".
    app.web = web == object.end() || web->is_null() ? app.id : textOf(*web);
    if (const auto aboutT = objectMember(object, "about_t")) {
        // Pairs keep the document's order, and a translation that is not a string is taken as its
        // JSON text.
        for (auto it = aboutT->begin(); it != aboutT->end(); ++it)
            app.aboutT.append({QString::fromStdString(it.key()), textOf(it.value())});
    }
    app.android = objectMember(object, "android");
    app.windows = objectMember(object, "windows");
    app.linuxRelease = objectMember(object, "linux");
    return app;
}

QString TaviApp::aboutIn(const QString& lang) const
{
    // Codes are compared exactly, so "en-IN" does not find an entry for "en". The empty result
    // tells taviAbout to fall back to the general text.
    for (const auto& [code, text] : aboutT) {
        if (code == lang)
            return text;
    }
    return {};
}

QString webUrl(const TaviApp& app, const QString& serviceBase)
{
    // The page is addressed by the web folder, which may differ from the app's id.
    return routes::appPage(serviceBase, app.web);
}

const QList<TaviApp>& builtinTaviApps()
{
    // Built on the first call and shared afterwards. Besides being the starting list, it supplies
    // this app's row when a registry document lacks it, so the row with thisAppId has to stay
    // here.
    static const QList<TaviApp> apps{
        row(QStringLiteral("astrology"), QStringLiteral("Astrology"), QStringLiteral("🪐"),
            QStringLiteral("taviastrology"), QStringLiteral("in.tavi.astrology"),
            QStringLiteral("astrology"),
            QStringLiteral(
                "Birth charts, planetary periods and daily transits in the Vedic tradition.")),
        row(QStringLiteral("vastu"), QStringLiteral("Vastu"), QStringLiteral("🧭"),
            QStringLiteral("tavivastu"), QStringLiteral("in.tavi.vastu"), QStringLiteral("vastu"),
            QStringLiteral(
                "Vastu checks for plots and homes: facing, bearing and room placement.")),
        row(QStringLiteral("panchang"), QStringLiteral("Panchang"), QStringLiteral("📅"),
            QStringLiteral("tavipanchang"), QStringLiteral("in.tavi.panchang"),
            QStringLiteral("panchang"),
            QStringLiteral("Daily panchang with tithi, nakshatra, yoga and auspicious times.")),
        row(QStringLiteral("numerology"), QStringLiteral("Numerology"), QStringLiteral("🔢"),
            QStringLiteral("tavinumerology"), QStringLiteral("in.tavi.numerology"),
            QStringLiteral("numerology"),
            QStringLiteral(
                "Numerology reading, Lo Shu grid, lucky numbers, compatibility and forecasts.")),
        row(QStringLiteral("tarot"), QStringLiteral("Tarot"), QStringLiteral("🃏"),
            QStringLiteral("tavitarot"), QStringLiteral("in.tavi.tarot"), QStringLiteral("tarot"),
            QStringLiteral("Tarot spreads with card meanings for daily guidance.")),
        row(QStringLiteral("palmistry"), QStringLiteral("Palmistry"), QStringLiteral("✋"),
            QStringLiteral("tavipalmistry"), QStringLiteral("in.tavi.palmistry"),
            QStringLiteral("palmistry"),
            QStringLiteral("Read the lines and mounts of the palm, step by step.")),
        row(QStringLiteral("gemstones"), QStringLiteral("Gemstones"), QStringLiteral("💎"),
            QStringLiteral("tavigemstones"), QStringLiteral("in.tavi.gemstones"),
            QStringLiteral("gemstones"),
            QStringLiteral("Gemstone guide: which stone suits which planet, and how to wear it.")),
        row(QStringLiteral("matchmaking"), QStringLiteral("Matchmaking"), QStringLiteral("💞"),
            QStringLiteral("tavimatch"), QStringLiteral("in.tavi.matchmaking"),
            QStringLiteral("matchmaking"),
            QStringLiteral("Kundli matching with guna milan and dosha checks.")),
        row(QStringLiteral("muhurat"), QStringLiteral("Muhurat"), QStringLiteral("⏳"),
            QStringLiteral("tavimuhurat"), QStringLiteral("in.tavi.muhurat"),
            QStringLiteral("muhurat"),
            QStringLiteral("Find auspicious dates and times for ceremonies and new beginnings.")),
        row(QStringLiteral("mantras"), QStringLiteral("Mantras"), QStringLiteral("🕉️"),
            QStringLiteral("tavimantras"), QStringLiteral("in.tavi.mantras"),
            QStringLiteral("mantras"),
            QStringLiteral("Mantras for each planet and deity, with meaning and counts.")),
        row(QStringLiteral("baby-names"), QStringLiteral("Baby Names"), QStringLiteral("👶"),
            QStringLiteral("tavinames"), QStringLiteral("in.tavi.babynames"),
            QStringLiteral("baby-names"),
            QStringLiteral("Baby names by letter, nakshatra and numerology number.")),
        row(QStringLiteral("horoscope"), QStringLiteral("Horoscope"), QStringLiteral("♈"),
            QStringLiteral("tavihoroscope"), QStringLiteral("in.tavi.horoscope"),
            QStringLiteral("horoscope"),
            QStringLiteral("Daily, weekly and yearly horoscope for every moon sign.")),
        row(QStringLiteral("remedies"), QStringLiteral("Remedies"), QStringLiteral("🪔"),
            QStringLiteral("taviremedies"), QStringLiteral("in.tavi.remedies"),
            QStringLiteral("remedies"),
            QStringLiteral("Simple remedies for planetary doshas: fasts, donations and prayers.")),
        row(QStringLiteral("lal-kitab"), QStringLiteral("Lal Kitab"), QStringLiteral("📕"),
            QStringLiteral("tavilalkitab"), QStringLiteral("in.tavi.lalkitab"),
            QStringLiteral("lal-kitab"),
            QStringLiteral("Lal Kitab chart reading with its traditional remedies.")),
        row(QStringLiteral("courses"), QStringLiteral("TAVI Courses"), QStringLiteral("🎓"),
            QStringLiteral("tavicourses"), QStringLiteral("in.tavi.courses"),
            QStringLiteral("courses"),
            QStringLiteral("Learn astrology, numerology and vastu with guided lessons.")),
        row(QStringLiteral("meditation"), QStringLiteral("Meditation"), QStringLiteral("🧘"),
            QStringLiteral("tavimeditation"), QStringLiteral("in.tavi.meditation"),
            QStringLiteral("meditation"),
            QStringLiteral("Guided meditation and breathing for calm, focus and sleep.")),
    };
    return apps;
}

qint64 minuteStamp()
{
    // Integer division drops the seconds: 119999 ms gives 1 and 120000 ms gives 2. Requests within
    // the same minute therefore carry the same stamp.
    return QDateTime::currentMSecsSinceEpoch() / 60000;
}

TaviRegistry::TaviRegistry(Preferences& prefs, Http& http, QString serviceBase, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_http(http), m_base(std::move(serviceBase)),
      m_apps(builtinTaviApps())
{}

void TaviRegistry::setTaviApps(const QList<TaviApp>& apps)
{
    // The version and its signal are left alone here; apply raises them after calling this.
    if (!apps.isEmpty())
        m_apps = apps;
}

std::optional<TaviApp> TaviRegistry::taviAppById(const QString& id) const
{
    for (const TaviApp& app : m_apps) {
        // Returns a copy, which stays valid when a later refresh replaces the list. With duplicate
        // ids the first app is found.
        if (app.id == id)
            return app;
    }
    return std::nullopt;
}

bool TaviRegistry::apply(const QByteArray& text)
{
    const Json doc = Json::parse(text.toStdString(), nullptr, false);
    if (!doc.is_object())
        return false;
    const auto apps = doc.find("apps");
    if (apps == doc.end() || !apps->is_array())
        return false;
    // The rows are gathered in a local list, so one bad row ends the attempt while m_apps still
    // holds the previous apps.
    QList<TaviApp> list;
    try {
        for (const Json& element : *apps)
            list.append(TaviApp::fromJson(element));
    } catch (const std::exception&) {
        return false;
    }
    // Counted before this app is added below: a document with a single foreign app is refused,
    // although the addition would have brought it to two.
    if (list.size() < 2)
        return false;
    const bool hasThisApp =
        std::any_of(list.begin(), list.end(), [](const TaviApp& a) { return a.id == thisAppId; });
    // This app must stay in the list, as shareTaviProfile subtracts one for it. A document with
    // two other apps ends up with three, this one last.
    if (!hasThisApp) {
        for (const TaviApp& app : builtinTaviApps()) {
            if (app.id == thisAppId)
                list.append(app);
        }
    }
    setTaviApps(list);
    // The list is replaced before the version changes, so a slot that reads taviApps on the signal
    // gets the new apps.
    ++m_version;
    emit versionChanged();
    return true;
}

void TaviRegistry::fetch(Done done)
{
    HttpRequest request;
    request.url = QUrl(routes::registry(m_base, minuteStamp()));
    request.timeoutMs = fetchTimeoutMs;
    request.maxBytes = maxBytes;
    m_http.send(
        request,
        [this, done = std::move(done)](const HttpResponse& r) {
            // A failed request or any status but 200 leaves both the list and the cache as they
            // were.
            if (!r.completed || r.status != 200) {
                done(false);
                return;
            }
            // The cache only ever holds a document that decoded and applied cleanly.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = utf8.decode(r.body);
            // The conversion to QString above must come first, since it is what sets the error
            // state. Malformed UTF-8 then stops the test before apply can change the list.
            if (utf8.hasError() || !apply(r.body)) {
                done(false);
                return;
            }
            m_prefs.setText(QLatin1String(cacheKey), text);
            // The result is that of saving the preferences, so false can also follow a document
            // that has been applied.
            done(m_prefs.sync());
        },
        this);
}

void TaviRegistry::refreshTaviRegistry(Done done, bool force)
{
    // The last result is tested for presence and not for its value, so a stored false is also
    // handed on without a new request.
    if (!force && m_fetch.last() && !m_fetch.running()) {
        if (done)
            done(*m_fetch.last());
        return;
    }
    // A forced call does not settle for the request already under way but sends its own. It
    // records the outcome with setLast and leaves finish to the running request, whose callers are
    // still waiting.
    if (force && m_fetch.running()) {
        fetch([this, done = std::move(done)](bool ok) {
            m_fetch.setLast(ok);
            if (done)
                done(ok);
        });
        return;
    }
    // A forced call with nothing running also comes here, past any stored result. The request
    // starts only when join returns true; otherwise this call sends nothing. The callback may be
    // empty, as in ensureTaviRegistry.
    if (m_fetch.join(std::move(done)))
        fetch([this](bool ok) { m_fetch.finish(ok); });
}

void TaviRegistry::ensureTaviRegistry(std::function<void()> done)
{
    if (!m_loaded) {
        // Set before the cache is applied, because apply emits versionChanged and a slot that
        // calls back into this method would otherwise start the load again.
        m_loaded = true;
        if (const std::optional<QString> cached = m_prefs.text(QLatin1String(cacheKey)))
            apply(cached->toUtf8());
        // Started after the cached document is in place, so that the published one replaces the
        // cached one and not the reverse. A missing or unusable cache leaves the built-in apps.
        refreshTaviRegistry({});
        // The hook has to be set before the first call of this method; one set later is not run.
        if (m_afterLoad)
            m_afterLoad();
    }
    // Runs on every call, also when the load happened earlier, and does not wait for the fetch to
    // succeed.
    if (done)
        done();
}

} // namespace numerology
