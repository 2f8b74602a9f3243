// Makes the report of one person on this computer, as the app does, into a PDF file:
//   report_pdf --name "Asha Rani" --dob 1987-09-05 --lang hi --out FILE.pdf
//              [--state FILE.json] [--today 2026-03-01]
// --state takes the identifiers, inputs, second person and forecast year from a stored
// document; the name and date given on the command line are the person of the report.

#include "i18n/i18n.h"
#include "report/pdf_report.h"
#include "store/num_store.h"
#include "store/preferences.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace numerology;

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Makes the PDF report of one person."));
    cli.addHelpOption();
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("Full name."),
                                  QStringLiteral("name"), QStringLiteral("Vira Budar"));
    const QCommandLineOption dob(QStringLiteral("dob"), QStringLiteral("yyyy-MM-dd."),
                                 QStringLiteral("date"), QStringLiteral("1990-08-15"));
    const QCommandLineOption lang(QStringLiteral("lang"), QStringLiteral("Language code."),
                                  QStringLiteral("code"), QStringLiteral("en"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("PDF file to write."),
                                 QStringLiteral("file"));
    const QCommandLineOption state(QStringLiteral("state"),
                                   QStringLiteral("Stored document with the other inputs."),
                                   QStringLiteral("file"));
    const QCommandLineOption today(QStringLiteral("today"),
                                   QStringLiteral("The day the report is made, yyyy-MM-dd."),
                                   QStringLiteral("date"));
    cli.addOptions({name, dob, lang, out, state, today});
    cli.process(app);
    if (!cli.isSet(out)) {
        std::fprintf(stderr, "--out is needed\n");
        return 2;
    }

    // A scratch preferences file: the user's own are never read or written.
    QTemporaryDir scratch;
    Preferences prefs(scratch.filePath(QStringLiteral("prefs.json")));
    if (cli.isSet(state)) {
        QFile f(cli.value(state));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(cli.value(state)));
            return 2;
        }
        prefs.setText(QLatin1String(NumStore::stateKey), QString::fromUtf8(f.readAll()));
    }
    NumStore store(&prefs);
    store.init();
    QFile catalog(QStringLiteral(":/assets/i18n.json"));
    if (!catalog.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the built-in catalog is missing\n");
        return 2;
    }
    I18n i18n;
    i18n.initI18n(nullptr, QString::fromUtf8(catalog.readAll()));
    i18n.setLang(cli.value(lang));

    const QDate day = cli.isSet(today) ? dateFromIso(cli.value(today)) : QDate::currentDate();
    const QByteArray pdf =
        makeReportPdf(reportInput(store, cli.value(name), dateFromIso(cli.value(dob)), day),
                      [&](const QString& s) { return i18n.t(s); });
    QFile file(cli.value(out));
    if (pdf.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        std::fprintf(stderr, "could not write the report\n");
        return 1;
    }
    return 0;
}
