// The desktop entry and the AppStream metadata: the tool that writes them with the catalog's
// translations, and the files the build wrote for this app.

#include "config/build_config.h"
#include "i18n/i18n.h"
#include "services/tavi_content.h"
#include "services/tavi_update_offer.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace numerology;

namespace {

// Keeps the order of languages() and leaves out English, whose text is the untranslated line
// itself. The expected output is built by walking this list, so a translation in the wrong place
// fails the comparison.
QStringList translatedLanguages()
{
    QStringList codes;
    for (const Language& lang : languages()) {
        if (lang.code != QStringLiteral("en"))
            codes.append(lang.code);
    }
    return codes;
}

// A file that can't be opened reads as empty text, so callers that need the file must check for
// that first.
QString readText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

/// Lines of the text that start with the prefix.
QStringList linesStarting(const QString& text, const QString& prefix)
{
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            out.append(line);
    }
    return out;
}

} // namespace

class TestDesktopFiles : public QObject
{
    Q_OBJECT

private:
    // Shared by every test in the run, so a file left by one is still there for the next.
    QTemporaryDir m_dir;

    /// A catalog that holds "Hello" and "A & B <c>" in every language but the ones left out.
    QString catalog(const QStringList& without = {})
    {
        nlohmann::ordered_json doc = nlohmann::ordered_json::object();
        for (const QString& lang : translatedLanguages()) {
            auto& texts = doc[lang.toStdString()] = nlohmann::ordered_json::object();
            // Gives even a left-out language an entry with one text. The gap under test is then a
            // missing text, not a missing language.
            texts["Other"] = "x";
            if (without.contains(lang))
                continue;
            // The code is part of the text, as in "H-doi", so a translation put under another
            // language's tag shows up.
            texts["Hello"] = "H-" + lang.toStdString();
            // Holds an ampersand and angle brackets on purpose: written unescaped they would break
            // the metadata's XML.
            texts["A & B <c>"] = lang.toStdString() + " & <x>";
        }
        const QString path = m_dir.filePath(QStringLiteral("catalog.json"));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(QByteArray::fromStdString(doc.dump()));
        return path;
    }

    struct Run
    {
        // Stays -1 when the tool doesn't start, crashes or runs out of time, which matches neither
        // the 0 nor the 1 the tests expect.
        int exitCode = -1;
        QString out;
        QString errors;
    };

    // Saves the template beside the output as outName plus ".in", runs the tool on it and collects
    // what it wrote. No option names the format: the tool gets nothing but paths.
    Run write(const QString& catalogPath, const QString& templateText, const QString& outName)
    {
        const QString in = m_dir.filePath(outName + QStringLiteral(".in"));
        const QString out = m_dir.filePath(outName);
        // Output from an earlier run must not pass for this one's. The check that a failed run
        // writes no file depends on this too.
        QFile::remove(out);
        QFile f(in);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(templateText.toUtf8());
        // Flushes the template to disk before the tool, a separate process, opens it.
        f.close();
        QProcess tool;
        tool.start(QStringLiteral(DESKTOP_FILES_PATH),
                   {QStringLiteral("--catalog"), catalogPath, QStringLiteral("--template"), in,
                    QStringLiteral("--out"), out});
        // An empty Run carries exit code -1, so a tool that hangs for 20 seconds fails the
        // caller's first comparison.
        if (!tool.waitForFinished(20000) || tool.exitStatus() != QProcess::NormalExit)
            return {};
        return {tool.exitCode(), readText(out), QString::fromUtf8(tool.readAllStandardError())};
    }

private slots:
    // Each translatable line is followed by its 16 translations, in menu order, escaped for
    // its file; everything else passes through as written.
    void translates_data()
    {
        QTest::addColumn<QString>("outName");
        QTest::addColumn<QString>("templateText");
        QTest::addColumn<QString>("expected");
        QString desktop = QStringLiteral("[Desktop Entry]\nName=Hello\n");
        for (const QString& lang : translatedLanguages())
            desktop += QStringLiteral("Name[%1]=H-%1\n").arg(lang);
        // Keywords and Icon hold "Hello" too, yet must come out unchanged. The last line has no
        // line break, and none may be added.
        desktop += QStringLiteral("Keywords=Hello;A;\nIcon=Hello");
        QTest::newRow("desktop entry")
            << QStringLiteral("x.desktop")
            << QStringLiteral("[Desktop Entry]\nName=Hello\nKeywords=Hello;A;\nIcon=Hello")
            << desktop;

        // The catalog's key is the unescaped "A & B <c>", so the tool has to decode the template's
        // text to find it, then encode the translation: "doi & <x>" becomes "doi &amp; &lt;x&gt;".
        // The indent is repeated on each added line.
        QString xml = QStringLiteral("<c>\n  <p>A &amp; B &lt;c&gt;</p>\n");
        for (const QString& lang : translatedLanguages())
            xml += QStringLiteral("  <p xml:lang=\"%1\">%1 &amp; &lt;x&gt;</p>\n").arg(lang);
        // The build's date comes as day-month-year and the release tag needs ISO order: 26-10-2026
        // becomes 2026-10-26.
        const QString date =
            QDate::fromString(taviBuildDate(thisBuild), QStringLiteral("dd-MM-yyyy"))
                .toString(Qt::ISODate);
        // The catalog does have "Hello", so translate="no" alone keeps this name from being
        // translated.
        xml += QStringLiteral("  <name translate=\"no\">Hello</name>\n  <release date=\"%1\"/>\n"
                              "</c>\n")
                   .arg(date);
        QTest::newRow("metadata")
            << QStringLiteral("x.metainfo.xml")
            << QStringLiteral("<c>\n  <p>A &amp; B &lt;c&gt;</p>\n  <name translate=\"no\">Hello"
                              "</name>\n  <release date=\"@RELEASE_DATE@\"/>\n</c>\n")
            << xml;
    }
    void translates()
    {
        QFETCH(QString, outName);
        QFETCH(QString, templateText);
        QFETCH(QString, expected);
        const Run run = write(catalog(), templateText, outName);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expected);
    }

    // A language without a text fails the build and names the gap; no file is written.
    void missingTranslationFails()
    {
        // Two languages lack the text, and both must be named: the tool may not stop at the first
        // gap.
        const Run run =
            write(catalog({QStringLiteral("doi"), QStringLiteral("kok")}),
                  QStringLiteral("[Desktop Entry]\nComment=Hello\n"), QStringLiteral("y.desktop"));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("doi lacks \"Hello\"")),
                 qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QStringLiteral("kok lacks \"Hello\"")),
                 qPrintable(run.errors));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("y.desktop"))));
    }

    // The files built for this app name its id, executable and icon, in every language.
    void builtFilesNameTheApp()
    {
        const QString desktop = readText(QStringLiteral(DESKTOP_FILE));
        const QString metainfo = readText(QStringLiteral(METAINFO_FILE));
        QVERIFY(!desktop.isEmpty() && !metainfo.isEmpty());
        const QString id = build_config::appId();
        // The slash makes the whole file name equal the id, not just its end. The launchable tag
        // checked below refers to the entry by that name.
        QVERIFY(QStringLiteral(DESKTOP_FILE)
                    .endsWith(QLatin1Char('/') + id + QStringLiteral(".desktop")));
        // Comparing whole lists also demands that there is exactly one such line.
        QCOMPARE(linesStarting(desktop, QStringLiteral("Icon=")),
                 QStringList{QStringLiteral("Icon=") + id});
        QCOMPARE(linesStarting(desktop, QStringLiteral("Exec=")),
                 QStringList{QStringLiteral("Exec=numerology")});
        // The window's class is the application's name, so the desktop groups it here.
        QCOMPARE(linesStarting(desktop, QStringLiteral("StartupWMClass=")),
                 QStringList{QStringLiteral("StartupWMClass=numerology")});
        QVERIFY(metainfo.contains(QStringLiteral("<id>") + id + QStringLiteral("</id>")));
        QVERIFY(metainfo.contains(QStringLiteral("<launchable type=\"desktop-id\">") + id +
                                  QStringLiteral(".desktop</launchable>")));

        QFile file(QStringLiteral(CATALOG_PATH));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const std::optional<Catalog> catalog =
            readCatalog(std::string_view(bytes.constData(), std::size_t(bytes.size())));
        QVERIFY(catalog);
        for (const QString& lang : translatedLanguages()) {
            // Checked for being empty before the searches, which would otherwise look for a line
            // with no name in it.
            const QString name = catalog->value(lang).value(QStringLiteral("Numerology"));
            QVERIFY(!name.isEmpty());
            // The leading line break ties the match to the start of a line, so a longer key that
            // ends in "Name" can't satisfy it.
            QVERIFY2(desktop.contains(QStringLiteral("\nName[%1]=%2\n").arg(lang, name)),
                     qPrintable(lang));
            QVERIFY2(metainfo.contains(
                         QStringLiteral("<name xml:lang=\"%1\">%2</name>").arg(lang, name)),
                     qPrintable(lang));
        }
    }
};

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktop_files.moc"
