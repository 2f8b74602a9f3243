// Writes the desktop entry or the AppStream metadata of the app from its template, adding the
// catalog's translation of every translatable text for each of the 16 languages:
//   desktop_files --catalog assets/i18n.json --template FILE.in --out FILE
// A ".desktop" output translates Name, GenericName and Comment; any other output is AppStream
// XML, whose one-line name, summary, p, li and caption elements without attributes are
// translated. "@RELEASE_DATE@" becomes the date of this build. Exits with 1, naming each gap,
// when a language lacks a text.

#include "i18n/i18n.h"
#include "services/tavi_content.h"
#include "services/tavi_update_offer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <cstdio>
#include <functional>
#include <optional>

using namespace numerology;

namespace {

// Backslashes go first. Done later, they would also double the ones added here, and a line break
// would come out as an escaped backslash followed by an n.
QString escapeDesktop(QString text)
{
    text.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    text.replace(QStringLiteral("\t"), QStringLiteral("\\t"));
    text.replace(QStringLiteral("\r"), QStringLiteral("\\r"));
    return text;
}

// The ampersand goes first, or the "&lt;" made from "<" would turn into "&amp;lt;".
QString escapeXml(QString text)
{
    text.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
    text.replace(QStringLiteral("<"), QStringLiteral("&lt;"));
    text.replace(QStringLiteral(">"), QStringLiteral("&gt;"));
    text.replace(QStringLiteral("\""), QStringLiteral("&quot;"));
    return text;
}

// The reverse of escapeXml(), so the ampersand goes last: "&amp;lt;" must become the text "&lt;"
// and not "<". Character references by number are left as they are.
QString unescapeXml(QString text)
{
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

/// The 16 translated languages, in menu order.
QStringList translatedLanguages()
{
    // English is left out because the template's own lines already carry it. The order of
    // languages() is kept and decides the order of the lines written.
    QStringList codes;
    for (const Language& lang : languages()) {
        if (lang.code != QStringLiteral("en"))
            codes.append(lang.code);
    }
    return codes;
}

/// One English text found in the template, with how to write it in another language.
struct Translatable
{
    // Also the key looked up in the catalog, so it must match the catalog's English text exactly.
    QString english;
    std::function<QString(const QString& lang, const QString& text)> line;
};

// Matches only a bare key at the very start of a line; "Name[de]=" or any other key gives nothing
// and is passed through. For "Comment=a=b" the text is "a=b", since the key ends at the first
// equals sign. The text is taken as it stands, without undoing escapes.
std::optional<Translatable> desktopText(const QString& line)
{
    static const QRegularExpression key(QStringLiteral("^(Name|GenericName|Comment)=(.*)$"));
    const auto m = key.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const QString name = m.captured(1);
    return Translatable{m.captured(2), [name](const QString& lang, const QString& text) {
                            return name + QLatin1Char('[') + lang + QStringLiteral("]=") +
                                   escapeDesktop(text);
                        }};
}

// The whole element must stand on one line: the text may hold no "<", which rules out nested
// elements, and the closing tag must repeat the opening one. An attribute, such as an existing
// xml:lang, also prevents a match. The text is unescaped for the catalog lookup, and each
// translation is escaped again when written.
std::optional<Translatable> metainfoText(const QString& line)
{
    static const QRegularExpression element(
        QStringLiteral("^(\\s*)<(name|summary|p|li|caption)>([^<]*)</\\2>\\s*$"));
    const auto m = element.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    const QString indent = m.captured(1);
    const QString tag = m.captured(2);
    // The indent and tag are copied into the function, as it is called after this one has
    // returned.
    return Translatable{unescapeXml(m.captured(3)),
                        [indent, tag](const QString& lang, const QString& text) {
                            return indent + QLatin1Char('<') + tag +
                                   QStringLiteral(" xml:lang=\"") + lang + QStringLiteral("\">") +
                                   escapeXml(text) + QStringLiteral("</") + tag + QLatin1Char('>');
                        }};
}

/// The build's date as year-month-day, as release dates are written.
QString releaseDate()
{
    // A build date of 31-12-2024 becomes 2024-12-31. A text in another form gives an invalid date
    // and so an empty string.
    return QDate::fromString(taviBuildDate(thisBuild), QStringLiteral("dd-MM-yyyy"))
        .toString(Qt::ISODate);
}

} // namespace

// Exit code 2 means wrong usage or a file that cannot be read or written, 1 means missing
// translations, and 0 means the output is in place.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    const QCommandLineOption catalogOption(QStringLiteral("catalog"), QStringLiteral("Catalog."),
                                           QStringLiteral("file"));
    const QCommandLineOption templateOption(QStringLiteral("template"), QStringLiteral("Template."),
                                            QStringLiteral("file"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output file."),
                                       QStringLiteral("file"));
    cli.addOptions({catalogOption, templateOption, outOption});
    cli.addHelpOption();
    cli.process(app);
    if (!cli.isSet(catalogOption) || !cli.isSet(templateOption) || !cli.isSet(outOption)) {
        std::fprintf(stderr, "usage: desktop_files --catalog FILE --template FILE --out FILE\n");
        return 2;
    }

    QFile catalogFile(cli.value(catalogOption));
    QFile templateFile(cli.value(templateOption));
    if (!catalogFile.open(QIODevice::ReadOnly) || !templateFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the catalog or the template\n");
        return 2;
    }
    const QByteArray catalogBytes = catalogFile.readAll();
    // The view points into catalogBytes, which must stay alive and unchanged while the catalog is
    // read.
    const std::optional<Catalog> catalog =
        readCatalog(std::string_view(catalogBytes.constData(), std::size_t(catalogBytes.size())));
    if (!catalog) {
        std::fprintf(stderr, "the catalog is not a catalog document\n");
        return 2;
    }

    const QString out = cli.value(outOption);
    // The output's name, not the template's, decides which lines count as translatable.
    const bool desktop = out.endsWith(QStringLiteral(".desktop"));
    const QStringList langs = translatedLanguages();
    // Empty parts are kept, so blank lines and the final line break come back unchanged when the
    // lines are joined again.
    QStringList lines = QString::fromUtf8(templateFile.readAll()).split(QLatin1Char('\n'));
    QStringList written;
    int missing = 0;
    for (QString line : lines) {
        // Done on every line before matching, so the date also reaches lines that are not
        // translated.
        line.replace(QStringLiteral("@RELEASE_DATE@"), releaseDate());
        // The English line comes first, and its translations follow directly below it.
        written.append(line);
        const std::optional<Translatable> text = desktop ? desktopText(line) : metainfoText(line);
        if (!text)
            continue;
        for (const QString& lang : langs) {
            // A language the catalog does not have, a text it lacks and an empty translation all
            // end up empty here and count as a gap.
            const QString translated = catalog->value(lang).value(text->english);
            if (translated.isEmpty()) {
                std::fprintf(stderr, "%s lacks \"%s\"\n", qPrintable(lang),
                             qPrintable(text->english));
                // Counting goes on instead of stopping, so that one run names every gap in every
                // language.
                ++missing;
                continue;
            }
            written.append(text->line(lang, translated));
        }
    }
    // Leaving before the output is opened keeps an earlier output file as it was.
    if (missing > 0)
        return 1;

    QSaveFile file(out);
    const QByteArray bytes = written.join(QLatin1Char('\n')).toUtf8();
    // The checks run in this order and stop at the first failure. Until commit() succeeds, the
    // bytes are only in a temporary file and the old output remains.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 2;
    }
    return 0;
}
