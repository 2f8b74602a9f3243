#include "i18n/i18n.h"

#include "store/json_scan.h"
#include "store/preferences.h"

#include <QResource>

#include <nlohmann/json.hpp>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

const std::array<Language, 17>& languages()
{
    static const std::array<Language, 17> table{{
        {u"en"_s, u"English"_s, u"EN"_s},
        {u"hi"_s, u"हिंदी"_s, u"हिं"_s},
        {u"mr"_s, u"मराठी"_s, u"मरा"_s},
        {u"bn"_s, u"বাংলা"_s, u"বাং"_s},
        {u"te"_s, u"తెలుగు"_s, u"తెలు"_s},
        {u"ta"_s, u"தமிழ்"_s, u"தமி"_s},
        {u"gu"_s, u"ગુજરાતી"_s, u"ગુજ"_s},
        {u"kn"_s, u"ಕನ್ನಡ"_s, u"ಕನ್"_s},
        {u"ml"_s, u"മലയാളം"_s, u"മല"_s},
        {u"pa"_s, u"ਪੰਜਾਬੀ"_s, u"ਪੰ"_s},
        {u"or"_s, u"ଓଡ଼ିଆ"_s, u"ଓଡ଼ି"_s},
        {u"as"_s, u"অসমীয়া"_s, u"অস"_s},
        {u"ne"_s, u"नेपाली"_s, u"ने"_s},
        {u"sa"_s, u"संस्कृतम्"_s, u"सं"_s},
        {u"mai"_s, u"मैथिली"_s, u"मै"_s},
        {u"kok"_s, u"कोंकणी"_s, u"कों"_s},
        {u"doi"_s, u"डोगरी"_s, u"डो"_s},
    }};
    return table;
}

namespace {

const Language* findLang(const QString& code)
{
    for (const Language& l : languages()) {
        if (l.code == code)
            return &l;
    }
    return nullptr;
}

QString valueText(const nlohmann::json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

QString fromStd(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/// Builds the catalog from parser events for the usual shape: an object of language objects
/// of plain values. Anything else stops it and leaves the verdict to the document reader.
class CatalogSax
{
public:
    using Json = nlohmann::json;

    Catalog catalog;
    bool unusual = false;

    /// Builds only this language's texts (its name as UTF-8); every language when empty.
    explicit CatalogSax(std::string only = {}) : m_only(std::move(only)) {}

    bool null() { return skipped() || scalar(std::nullopt); }
    bool boolean(bool v) { return skipped() || scalar(fromStd(Json(v).dump())); }
    bool number_integer(Json::number_integer_t v)
    {
        return skipped() || scalar(fromStd(Json(v).dump()));
    }
    bool number_unsigned(Json::number_unsigned_t v)
    {
        return skipped() || scalar(fromStd(Json(v).dump()));
    }
    bool number_float(Json::number_float_t v, const std::string&)
    {
        return skipped() || scalar(fromStd(Json(v).dump()));
    }
    bool string(std::string& v) { return skipped() || scalar(fromStd(v)); }
    bool binary(Json::binary_t&) { return stop(); }
    bool start_object(std::size_t)
    {
        if (m_depth == 2)
            return stop();
        ++m_depth;
        return true;
    }
    bool end_object()
    {
        --m_depth;
        return true;
    }
    bool start_array(std::size_t) { return stop(); }
    bool end_array() { return stop(); }
    bool key(std::string& k)
    {
        if (m_depth == 1) {
            if (!m_only.empty() && k != m_only) {
                m_lang = nullptr;
                return true;
            }
            // A language named twice keeps only its last member, as a parsed document does.
            m_lang = &catalog[fromStd(k)];
            m_lang->clear();
        } else if (m_lang) {
            m_key = fromStd(k);
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&)
    {
        return false;
    }

private:
    // A plain value inside a language that is not being built: checked by the parser, not kept.
    bool skipped() const { return m_depth == 2 && !m_lang; }
    bool stop()
    {
        unusual = true;
        return false;
    }
    bool scalar(std::optional<QString> value)
    {
        if (m_depth != 2)
            return stop();
        if (value)
            m_lang->insert(m_key, *value);
        else
            m_lang->remove(m_key); // a later null undoes an earlier text of the same key
        return true;
    }

    std::string m_only;
    int m_depth = 0;
    QHash<QString, QString>* m_lang = nullptr;
    QString m_key;
};

/// Where the last member named `lang` lies in a catalog document whose every value is an
/// object, the whole document checked as a strict reader checks it; none inside when the
/// language is not there. Empty for anything else, which the parser then decides.
std::optional<std::optional<std::string_view>> languageSpan(std::string_view document,
                                                            std::string_view lang)
{
    const auto members = objectMembers(document);
    if (!members)
        return std::nullopt;
    std::optional<std::string_view> found;
    for (const auto& [key, value] : *members) {
        if (value.front() != '{')
            return std::nullopt;
        if (key == lang)
            found = value;
    }
    return found;
}

// Where each language lies in the built-in catalog, written when the program is built.
struct BuiltinLanguage
{
    std::string_view code;
    std::size_t offset;
    std::size_t size;
};
#include "builtin_catalog_index.inc"

} // namespace

std::optional<Catalog> readCatalog(std::string_view document)
{
    CatalogSax sax;
    if (nlohmann::json::sax_parse(document, &sax))
        return std::move(sax.catalog);
    if (sax.unusual)
        return readCatalogDocument(document);
    return std::nullopt;
}

std::optional<QHash<QString, QString>> readCatalogLanguage(std::string_view document,
                                                           const QString& lang)
{
    if (lang.isEmpty()) {
        const std::optional<Catalog> whole = readCatalog(document);
        return whole ? std::optional(whole->value(lang)) : std::nullopt;
    }
    const std::string only = lang.toStdString();
    // Usually the wanted language is found and the rest only checked, far faster than parsed.
    std::string part;
    auto span = builtinLanguageSpan(document, only);
    if (!span)
        span = languageSpan(document, only);
    if (span) {
        if (!*span)
            return QHash<QString, QString>();
        part = "{\"" + only + "\":" + std::string(**span) + '}';
        document = part;
    }
    CatalogSax sax(only);
    if (nlohmann::json::sax_parse(document, &sax))
        return sax.catalog.value(lang);
    if (sax.unusual) {
        const std::optional<Catalog> whole = readCatalogDocument(document);
        return whole ? std::optional(whole->value(lang)) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::optional<std::string_view>> builtinLanguageSpan(std::string_view document,
                                                                   std::string_view lang)
{
    if (builtinCatalogSize == 0 || document.size() != builtinCatalogSize)
        return std::nullopt;
    const QResource resource{QString::fromLatin1(builtinCatalogResource)};
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        reinterpret_cast<const char*>(resource.data()) != document.data())
        return std::nullopt;
    for (const BuiltinLanguage& language : builtinLanguages) {
        if (language.code == lang)
            return document.substr(language.offset, language.size);
    }
    return std::optional<std::string_view>();
}

std::optional<Catalog> readCatalogDocument(std::string_view document)
{
    const auto doc = nlohmann::json::parse(document, nullptr, false);
    if (!doc.is_object())
        return std::nullopt;
    Catalog catalog;
    for (const auto& [lang, entries] : doc.items()) {
        if (!entries.is_object())
            return std::nullopt;
        QHash<QString, QString>& map = catalog[fromStd(lang)];
        for (const auto& [key, value] : entries.items()) {
            // A null translation leaves the text in English.
            if (!value.is_null())
                map.insert(fromStd(key), valueText(value));
        }
    }
    return catalog;
}

bool isValidLang(const QString& code)
{
    return findLang(code) != nullptr;
}

QString langName(const QString& code)
{
    const Language* l = findLang(code);
    return l ? l->name : QString();
}

QString langShort(const QString& code)
{
    const Language* l = findLang(code);
    return l ? l->shortName : QString();
}

I18n::I18n(QObject* parent) : QObject(parent) {}

void I18n::initI18n(Preferences* prefs, const QString& catalogText)
{
    const QByteArray bytes = catalogText.toUtf8();
    m_source = {};
    m_catalog = readCatalog(std::string_view(bytes.constData(), std::size_t(bytes.size())))
                    .value_or(Catalog());
    m_read.clear();
    m_whole = true;
    restoreLang(prefs);
}

void I18n::initI18n(Preferences* prefs, CatalogSource source)
{
    m_source = std::move(source);
    m_catalog.clear();
    m_read.clear();
    m_whole = false;
    restoreLang(prefs);
    ensureRead(m_lang);
}

void I18n::restoreLang(Preferences* prefs)
{
    m_prefs = prefs;
    const std::optional<QString> saved = prefs ? prefs->text(QLatin1String(langKey)) : std::nullopt;
    const QString lang = saved && isValidLang(*saved) ? *saved : u"en"_s;
    if (lang != m_lang) {
        m_lang = lang;
        ensureRead(m_lang);
        emit appLangChanged();
    }
}

void I18n::ensureRead(const QString& lang) const
{
    // English is the catalog's keys: it has nothing to read.
    if (m_whole || lang == u"en"_s || m_read.contains(lang))
        return;
    if (!m_source)
        return;
    const QByteArray bytes = m_source();
    const std::optional<QHash<QString, QString>> texts =
        readCatalogLanguage(std::string_view(bytes.constData(), std::size_t(bytes.size())), lang);
    if (!texts) {
        // A text that is no catalog gives no language at all, as a whole read would.
        m_catalog.clear();
        m_whole = true;
        return;
    }
    m_read.insert(lang);
    if (!texts->isEmpty())
        m_catalog.insert(lang, *texts);
}

void I18n::readWhole() const
{
    if (m_whole)
        return;
    if (m_source) {
        const QByteArray bytes = m_source();
        m_catalog = readCatalog(std::string_view(bytes.constData(), std::size_t(bytes.size())))
                        .value_or(Catalog());
    }
    m_read.clear();
    m_whole = true;
}

QStringList I18n::catalogLanguages() const
{
    readWhole();
    return m_catalog.keys();
}

QStringList I18n::languagesRead() const
{
    return m_whole ? m_catalog.keys() : m_read.values();
}

QString I18n::t(const QString& text) const
{
    if (m_lang == u"en"_s || text.isEmpty())
        return text;
    const auto catalog = m_catalog.constFind(m_lang);
    if (catalog == m_catalog.constEnd())
        return text;
    return catalog->value(text, text);
}

void I18n::setLang(const QString& code)
{
    const QString lang = isValidLang(code) ? code : u"en"_s;
    if (m_prefs)
        m_prefs->setText(QLatin1String(langKey), lang);
    if (lang == m_lang)
        return;
    m_lang = lang;
    ensureRead(m_lang);
    emit appLangChanged();
}

bool I18n::catalogHas(const QString& lang, const QString& text) const
{
    ensureRead(lang);
    const auto catalog = m_catalog.constFind(lang);
    return catalog != m_catalog.constEnd() && catalog->contains(text);
}

CatalogTranslator::CatalogTranslator(I18n& i18n, QObject* parent)
    : QTranslator(parent), m_i18n(i18n)
{}

QString CatalogTranslator::translate(const char* context, const char* sourceText,
                                     const char* /*disambiguation*/, int /*n*/) const
{
    // The toolkit's own texts (its contexts are its class names) stay English.
    if (context && context[0] == 'Q' && context[1] >= 'A' && context[1] <= 'Z')
        return {};
    const QString source = QString::fromUtf8(sourceText);
    if (qstrcmp(context, "rt") == 0)
        return m_i18n.rt(source);
    const QString out = m_i18n.t(source);
    // An empty answer lets Qt show the source text itself.
    return out == source ? QString() : out;
}

} // namespace numerology
