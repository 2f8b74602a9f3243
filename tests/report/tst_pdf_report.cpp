// The report made on this computer, read back with poppler's tools the way a reader of the PDF
// sees it: its sections in the person's language, the person's numbers, the name in its own
// script as text, and every font embedded.

#include "i18n/i18n.h"
#include "report/pdf_report.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace numerology;
using namespace Qt::StringLiterals;

namespace {

const QDate dob(1987, 9, 5);
const QDate today(2026, 3, 1);

ReportInput input(const QString& name)
{
    ReportInput in;
    in.name = name;
    in.dob = dob;
    in.ids = {{u"mobile"_s, u"98450 12345"_s}, {u"bank"_s, {}},  {u"vehicle"_s, u"HR26AB1234"_s},
              {u"house"_s, u"  "_s},           {u"email"_s, {}}, {u"business"_s, {}}};
    in.forecastYear = 2026;
    in.mobileInput = u"98450 12345"_s;
    in.businessInput = u"Sunrise Traders"_s;
    in.nameB = u"Arjun Rao"_s;
    in.dobB = QDate(1992, 11, 4);
    in.today = today;
    return in;
}

QString run(const QString& tool, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(tool);
    if (path.isEmpty())
        return {};
    QProcess p;
    p.start(path, arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

/// Where each text is first found; -1 for one that is missing.
QList<qsizetype> positions(const QString& text, const QStringList& parts)
{
    QList<qsizetype> out;
    for (const QString& part : parts)
        out.append(text.indexOf(part));
    return out;
}

} // namespace

class TestPdfReport : public QObject
{
    Q_OBJECT

private:
    I18n m_i18n;
    QTemporaryDir m_dir;

    QString t(const QString& text) const { return m_i18n.t(text); }

private slots:
    void initTestCase()
    {
        QFile catalog(u":/assets/i18n.json"_s);
        QVERIFY(catalog.open(QIODevice::ReadOnly));
        m_i18n.initI18n(nullptr, QString::fromUtf8(catalog.readAll()));
        for (const char* tool : {"pdftotext", "pdffonts", "pdfinfo"})
            QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                     "poppler-utils is missing: run scripts/deps.sh");
    }

    void report_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("font");
        // The PDF's text carries no glyph made of several letters back to them, so the names
        // are ones whose every glyph is a letter of its own.
        QTest::newRow("English") << u"en"_s << u"Asha Rani"_s << u"NotoSans-"_s;
        QTest::newRow("Hindi") << u"hi"_s << u"आशा रानी"_s << u"NotoSansDevanagari"_s;
        QTest::newRow("Tamil") << u"ta"_s << u"மாலா ராஜா"_s << u"NotoSansTamil"_s;
        QTest::newRow("markup in the name")
            << u"en"_s << u"<b>Asha</b> & <i>Co</i>"_s << u"NotoSans-"_s;
    }
    void report()
    {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        QFETCH(QString, font);
        m_i18n.setLang(lang);
        const auto tr = [this](const QString& s) { return m_i18n.t(s); };
        const ReportInput in = input(name);

        // The sections in the order of the app, in the interface language.
        const QString body = reportText(in, tr);
        const QStringList sections{
            t(u"Core numbers"_s),
            t(u"Vedic associations"_s),
            t(u"Triangulum (numerology triangle)"_s),
            t(u"Lo Shu grid"_s),
            t(u"Arrows (lines of strength & lesson)"_s),
            t(u"Planes"_s),
            t(u"Name & Life Path"_s),
            t(u"Mobile number"_s),
            t(u"Business name"_s),
            t(u"Compatibility"_s),
            t(u"Current cycle"_s),
            t(u"Month-by-month"_s) + u"  ·  2026"_s,
            t(u"Pinnacles & challenges"_s),
            t(u"Your lucky numbers"_s),
            t(u"Align your numbers"_s),
            t(u"Name correction"_s),
            t(u"Lo Shu remedies (missing numbers)"_s),
            t(u"Numerology is for guidance and self-reflection, not a substitute for professional advice. Confirm before changing any legal name or record."_s),
        };
        const QList<qsizetype> at = positions(body, sections);
        for (qsizetype i = 0; i < sections.size(); ++i) {
            QVERIFY2(at[i] >= 0, qPrintable(sections[i]));
            if (i > 0)
                QVERIFY2(at[i] > at[i - 1], qPrintable(sections[i]));
        }
        // The person's numbers, each beside what it is.
        const FullReading r = fullReading(name, dob, today.year());
        const LoshuGrid grid = loshuGrid(dob);
        const QStringList facts{
            t(u"Life Path (Bhagyank)"_s) + u": "_s + t(meaning(r.lifePath)->title) + u"  ·  3"_s,
            t(u"Missing numbers"_s) + u": 2, 4, 6"_s,
            t(u"Present numbers"_s) + u": 1, 3, 5, 7, 8, 9"_s,
            t(u"Apex"_s) + u": 7  ·  "_s + t(vedic(7)->planet),
            t(u"Driver"_s) + u" · 5"_s,
            t(u"Age"_s) + u" 0-33"_s,
            u"1, 3, 4, 5, 6, 9"_s,
            t(u"Jan"_s) + u"\t7\t"_s + t(cycleNote(7)),
            t(u"Dec"_s) + u"\t9\t"_s + t(cycleNote(9)),
            t(u"Vehicle number"_s) + u"\tHR26AB1234"_s,
            u"Arjun Rao"_s,
            u"Om Brihaspataye Namah"_s,
        };
        QCOMPARE(grid.missing, (std::vector<int>{2, 4, 6}));
        for (const QString& fact : facts)
            QVERIFY2(body.contains(fact), qPrintable(fact));
        // Only the identifiers that are filled in are aligned.
        QVERIFY(!body.contains(t(u"House / Flat number"_s) + u"\t"_s));
        QVERIFY(!body.contains(t(u"Bank A/c number"_s)));

        // The PDF itself: A4 pages, fonts embedded, the name and the numbers as text.
        const QString path = m_dir.filePath(lang + QString::number(qHash(name)) + u".pdf"_s);
        const QByteArray pdf = makeReportPdf(in, tr);
        QVERIFY(pdf.startsWith("%PDF-"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();

        const QString info = run(u"pdfinfo"_s, {path});
        QVERIFY(info.contains(u"(A4)"_s));
        const int pages = QRegularExpression(u"Pages:\\s+(\\d+)"_s).match(info).captured(1).toInt();
        QVERIFY(pages >= 4);

        const QStringList fonts =
            run(u"pdffonts"_s, {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& row : fonts) {
            const QStringList columns = row.simplified().split(u' ');
            // name, type words, encoding, then emb sub uni
            QVERIFY2(columns.size() >= 7 && columns.at(columns.size() - 5) == u"yes",
                     qPrintable(row));
        }
        QVERIFY2(fonts.join(u'\n').contains(font), qPrintable(fonts.join(u'\n')));

        // The Latin faces join f with i and l; the text is read as words across line ends.
        const QString text = run(u"pdftotext"_s, {path, u"-"_s})
                                 .replace(QChar(0xFB01), u"fi"_s)
                                 .replace(QChar(0xFB02), u"fl"_s)
                                 .simplified();
        // On every page's header, and once more beside the second person.
        QCOMPARE(text.count(name), pages + 1);
        QCOMPARE(text.count(u"05/09/1987"_s), pages);
        for (const QString& number :
             {u"2, 4, 6"_s, u"1, 3, 5, 7, 8, 9"_s, u"1, 3, 4, 5, 6, 9"_s, u"98450 12345"_s,
              u"HR26AB1234"_s, u"Om Brihaspataye Namah"_s})
            QVERIFY2(text.contains(number), qPrintable(number));
        if (lang == u"en") {
            // Latin text reads back whole: each text as often as it was written (none drawn
            // again, hidden, across a page break), every page numbered.
            for (const QString& section : sections) {
                const QString title = section.split(u"  "_s).at(0);
                QVERIFY2(text.count(title) == body.count(title), qPrintable(title));
            }
            for (int page = 1; page <= pages; ++page)
                QVERIFY(text.contains(u"Page %1 of %2"_s.arg(page).arg(pages)));
        }
    }
};

QTEST_MAIN(TestPdfReport)
#include "tst_pdf_report.moc"
