// One libFuzzer entry point per reader of outside data; FUZZ_TARGET selects which.

#include "i18n/i18n.h"
#include "services/http.h"
#include "services/tavi_content.h"
#include "services/tavi_help.h"
#include "services/tavi_link.h"
#include "services/tavi_registry.h"
#include "services/tavi_update.h"
#include "store/date_time_text.h"
#include "store/num_store.h"
#include "store/preferences.h"

#if FUZZ_TARGET == 5
// The profile's mapping onto the store belongs to the app; only this target builds it.
#include "app/profile_sync.h"
#endif

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace numerology;

namespace {

QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

struct Environment
{
    int argc = 1;
    char name[8] = "fuzz";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(QStringLiteral("p.json"))};
    Http http;
    TaviRegistry registry{prefs, http, QStringLiteral("http://127.0.0.1:1")};
};

Environment& env()
{
    static Environment* e = new Environment;
    return *e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Environment& e = env();
    const QByteArray input = bytesOf(data, size);
    const QString text = QString::fromUtf8(input);
#if FUZZ_TARGET == 1 // the stored person document
    e.prefs.setText(QLatin1String(NumStore::stateKey), text);
    NumStore store(&e.prefs);
    store.init();
    (void)store.toJson();
    // The saved people a start held back are read as well, and exactly as the full reader reads
    // them: a first key with an escaped code point sends the same document to it.
    const bool heldBack = store.peopleCount() > 0 && store.peopleModel()->rowCount() == 0;
    const QList<NumProfile> people = store.people();
    if (heldBack) {
        QString whole = text;
        whole.insert(whole.indexOf(u'{') + 1, QStringLiteral("\"\\u0078\":1,"));
        e.prefs.setText(QLatin1String(NumStore::stateKey), whole);
        NumStore full(&e.prefs);
        full.init();
        const QList<NumProfile>& again = full.people();
        const auto same = [](const NumProfile& a, const NumProfile& b) {
            return a.name == b.name && a.dob == b.dob && a.ids == b.ids && a.savedAt == b.savedAt;
        };
        if (full.peopleModel()->rowCount() != again.size() ||
            !std::equal(people.begin(), people.end(), again.begin(), again.end(), same))
            std::abort();
    }
#elif FUZZ_TARGET == 2 // the translation catalog
    I18n i18n;
    i18n.initI18n(nullptr, text);
    (void)i18n.t(QStringLiteral("Reading"));
    // The streaming reader answers exactly as the document reader does.
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    const std::optional<Catalog> whole = readCatalog(raw);
    if (whole != readCatalogDocument(raw))
        std::abort();
    // Reading one language gives that language of the whole read.
    const std::optional<QHash<QString, QString>> hindi =
        readCatalogLanguage(raw, QStringLiteral("hi"));
    if (hindi.has_value() != whole.has_value() ||
        (hindi && *hindi != whole->value(QStringLiteral("hi"))))
        std::abort();
#elif FUZZ_TARGET == 3 // the registry document
    e.registry.apply(input);
    (void)e.registry.taviAppById(thisAppId);
#elif FUZZ_TARGET == 4 // the content manifest
    const auto manifest = nlohmann::ordered_json::parse(input.toStdString(), nullptr, false);
    if (manifest.is_object()) {
        try {
            (void)tavi_content::taviContentToFetch(manifest, {});
        } catch (const std::exception&) {
        }
    }
    e.prefs.setText(QStringLiteral("tavi.content.versions"), text);
    (void)tavi_content::_versions(e.prefs);
#elif FUZZ_TARGET == 5 // the shared profile file
    const TaviProfile profile = parseTaviProfile(input);
    NumStore store(&e.prefs);
    profile_sync::apply(store, profile);
#elif FUZZ_TARGET == 6 // help topics and answers
    const auto topics = TaviHelp::decode(input);
    (void)TaviHelp::shown(topics, text.left(40), text.left(8));
#elif FUZZ_TARGET == 7 // a waiting update package record
    (void)parseReadyRecord(text);
#elif FUZZ_TARGET == 8 // date-time texts
    (void)readDateTime(text);
#endif
    return 0;
}
