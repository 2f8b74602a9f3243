#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTranslator>

#include <array>
#include <functional>
#include <optional>
#include <string_view>

namespace numerology {

class Preferences;

struct Language
{
    QString code;
    /// The language's name in its own script, for the language menu.
    QString name;
    /// A short label for the language button.
    QString shortName;
};

/// The 17 interface languages in menu order; English first.
const std::array<Language, 17>& languages();
bool isValidLang(const QString& code);
QString langName(const QString& code);
QString langShort(const QString& code);

/// Translations by language, then by English text.
using Catalog = QHash<QString, QHash<QString, QString>>;

/// Reads a catalog document: an object of languages, each an object of texts. A text given as
/// null stays English; any other non-text value is kept as its JSON. Nothing when the document
/// is not of that shape. Streams through the text, building no document.
std::optional<Catalog> readCatalog(std::string_view document);
/// The same, through a parsed document: slower, the reference the streaming reader answers to.
std::optional<Catalog> readCatalogDocument(std::string_view document);
/// One language's texts of a catalog document, as readCatalog would give them (empty when the
/// document has no member for it); nothing when the document is not a catalog. Only that
/// language's texts are built; the rest of the document is checked and passed over.
std::optional<QHash<QString, QString>> readCatalogLanguage(std::string_view document,
                                                           const QString& lang);

/// The resource that holds the catalog built into the program, stored uncompressed.
inline constexpr const char* builtinCatalogResource = ":/assets/i18n.json";

/// Where `lang`'s texts lie in `document` when it is the built-in catalog read in place, as
/// found when the program was built (none inside when the catalog has no such language).
/// Nothing for any other text, which must be walked to find them.
std::optional<std::optional<std::string_view>> builtinLanguageSpan(std::string_view document,
                                                                   std::string_view lang);

/// Gives the catalog document's text each time it is asked; languages are read from it as they
/// are needed, so no copy of the text is kept.
using CatalogSource = std::function<QByteArray()>;

/// The interface language and the translation catalog keyed by the English text.
class I18n : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString appLang READ appLang NOTIFY appLangChanged)

public:
    static constexpr const char* langKey = "app_lang";

    explicit I18n(QObject* parent = nullptr);

    /// Builds the catalog from the document text and restores the saved language. The language
    /// is stored in prefs while they exist.
    void initI18n(Preferences* prefs, const QString& catalogText);
    /// Restores the saved language and reads only its texts from the source; any other language
    /// is read from the source when it is first needed.
    void initI18n(Preferences* prefs, CatalogSource source);

    QString appLang() const { return m_lang; }
    QString t(const QString& text) const;
    /// The family services' own words: their table for twelve languages, else the catalog.
    QString rt(const QString& text) const;
    /// An unknown code selects English; the choice is stored for the next start.
    Q_INVOKABLE void setLang(const QString& code);

    /// Languages that the catalog holds a member for (codes outside the table included).
    QStringList catalogLanguages() const;
    bool catalogHas(const QString& lang, const QString& text) const;
    /// Languages whose texts have been read so far, for checking what start-up reads.
    QStringList languagesRead() const;

signals:
    void appLangChanged();

private:
    void restoreLang(Preferences* prefs);
    void ensureRead(const QString& lang) const;
    void readWhole() const;

    // Filled as languages are needed; the source stays to read the ones not yet needed.
    mutable Catalog m_catalog;
    mutable QSet<QString> m_read;
    mutable bool m_whole = false;
    CatalogSource m_source;
    QString m_lang = QStringLiteral("en");
    /// Not owned; a test may drop the preferences first, and then nothing more is stored.
    QPointer<Preferences> m_prefs;
};

/// Every English text of the family services' own table, for the catalog's key inventory.
QStringList rtKeys();

/// Answers Qt's translation requests (qsTr in QML) from the catalog, whatever the QML file; the
/// toolkit's own contexts (its class names, "QPlatformTheme") are left unanswered, so stay English.
/// The context "rt" is answered by the family services' own words.
class CatalogTranslator : public QTranslator
{
    Q_OBJECT

public:
    explicit CatalogTranslator(I18n& i18n, QObject* parent = nullptr);

    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }

private:
    I18n& m_i18n;
};

} // namespace numerology
