// Lists every English text the app passes to its translation lookups and reports, per language,
// the ones the catalog lacks:
//   i18n_inventory --root SOURCE_DIR --catalog assets/i18n.json [--list] [--missing-json FILE]
// Exits with 1 when a language of the table lacks a text.

#include "engine/numerology.h"
#include "i18n/i18n.h"
#include "services/tavi_link.h"
#include "services/tavi_registry.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <cstdio>

using namespace numerology;

namespace {

// Turns the source spelling of a literal into the text the program has at run time, because that
// text is what the catalog uses as a key. A captured Say \"hi\" becomes Say "hi", and a backslash
// followed by n becomes one line break. Escapes other than these three stay as written.
QString unescape(QString s)
{
    s.replace(QStringLiteral("\\\""), QStringLiteral("\""));
    s.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    s.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return s;
}

// Appends to out the first capture group of every match in every file below dir whose name fits
// filters. Each pattern must therefore hold the literal's body in group 1 and keep its other
// groups non-capturing. Earlier contents of out stay and repeats are kept, so main can call it
// several times on one list and clean up once. A file that cannot be opened is skipped.
void scan(const QString& dir, const QStringList& filters, const QList<QRegularExpression>& patterns,
          QStringList& out)
{
    QDirIterator it(dir, filters, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (const QRegularExpression& re : patterns) {
            auto m = re.globalMatch(text);
            while (m.hasNext())
                out.append(unescape(m.next().captured(1)));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    const QCommandLineOption root(QStringLiteral("root"), QStringLiteral("Source folder."),
                                  QStringLiteral("dir"));
    const QCommandLineOption catalog(QStringLiteral("catalog"), QStringLiteral("Catalog file."),
                                     QStringLiteral("file"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("Print every key."));
    const QCommandLineOption missingJson(QStringLiteral("missing-json"),
                                         QStringLiteral("Write the missing keys as JSON."),
                                         QStringLiteral("file"));
    cli.addOptions({root, catalog, list, missingJson});
    cli.addHelpOption();
    cli.process(app);

    // Matches a quoted literal and captures what is between the quotes. A backslash is consumed
    // together with the character after it, so an escaped quote does not end the match: "a \"b\"
    // c" is captured whole.
    const QString string = QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\"");
    QStringList keys = translatableTexts();
    const QString src = cli.value(root);
    scan(src + QStringLiteral("/src/app/qml"), {QStringLiteral("*.qml")},
         {QRegularExpression(QStringLiteral("qsTr\\(") + string + QStringLiteral("\\s*\\)")),
          QRegularExpression(QStringLiteral("QT_TR_NOOP\\(") + string),
          QRegularExpression(QStringLiteral("qsTranslate\\(\"rt\",\\s*") + string)},
         keys);
    // The word boundary keeps longer names that end in t from matching: format(u"..."_s) is
    // ignored, while i18n.t(u"..."_s) is found.
    scan(src + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
         // The formatter may break the line after the opening parenthesis.
         {QRegularExpression(QStringLiteral("\\b(?:t|rt)\\(\\s*u") + string +
                             QStringLiteral("_s\\)")),
          QRegularExpression(QStringLiteral("\\b(?:t|rt)\\(\\s*QStringLiteral\\(") + string)},
         keys);
    // These texts, like those of translatableTexts(), come from the code linked into this tool,
    // not from the folder given by --root.
    keys += rtKeys();
    for (const TaviApp& a : builtinTaviApps())
        keys.append(a.about);
    // A null QString equals an empty one, so this drops every empty text. Removing duplicates
    // keeps the first occurrence, which preserves the order found and makes the counts below count
    // distinct texts.
    keys.removeAll(QString());
    keys.removeDuplicates();

    // Runs before the catalog is opened, so the list is printed even when the catalog turns out to
    // be unreadable. It goes to stdout and the report to stderr, so the two can be redirected
    // apart.
    if (cli.isSet(list)) {
        for (const QString& k : keys)
            std::printf("%s\n", qPrintable(k));
    }
    QFile f(cli.value(catalog));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the catalog\n");
        return 2;
    }
    // The last argument turns off exceptions: malformed text gives a discarded value, which is not
    // an object either, so the check below covers both bad syntax and a wrong top-level type.
    const auto doc = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
    if (!doc.is_object()) {
        std::fprintf(stderr, "the catalog is not a JSON object\n");
        return 2;
    }
    nlohmann::ordered_json missing = nlohmann::ordered_json::object();
    int total = 0;
    for (const Language& lang : languages()) {
        // The keys are the English texts themselves, so English needs no entries.
        if (lang.code == QStringLiteral("en"))
            continue;
        const auto entries = doc.find(lang.code.toStdString());
        nlohmann::ordered_json lacking = nlohmann::ordered_json::array();
        for (const QString& k : keys) {
            const std::string key = k.toStdString();
            // A language with no section lacks every key. The end test must come first, since the
            // end iterator may not be dereferenced. Only the key's presence counts, not what its
            // translation holds.
            if (entries == doc.end() || !entries->contains(key))
                lacking.push_back(key);
        }
        if (!lacking.empty()) {
            std::fprintf(stderr, "%s lacks %zu of %lld texts\n", qPrintable(lang.code),
                         lacking.size(), static_cast<long long>(keys.size()));
            // Adds up over the languages: one text lacking in three languages counts as three.
            total += int(lacking.size());
        }
        // Complete languages are recorded too, with an empty array.
        missing[lang.code.toStdString()] = lacking;
    }
    if (cli.isSet(missingJson)) {
        QFile out(cli.value(missingJson));
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray::fromStdString(missing.dump(1)));
    }
    std::fprintf(stderr, "%lld texts; %d missing translations\n",
                 static_cast<long long>(keys.size()), total);
    return total > 0 ? 1 : 0;
}
