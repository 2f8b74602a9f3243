/*
 * Turns one person's inputs into an A4 PDF, or into plain text with the same wording. Each section
 * function works out its readings and writes them through a shared ReportText, whose last
 * paragraph format stays open to change, so keepWithNext must directly follow the paragraph it
 * marks. The result is one long column that is cut into pages afterwards. makeReportPdf depends on
 * its order: paint device, text, page size, page breaks, page count, then drawing, with header and
 * footer painted apart from the column.
 */
#include "report/pdf_report.h"

#include "report/report_figures.h"
#include "store/num_store.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

// Gathers what the report needs into one value, so the sections do not touch the store. The name
// is trimmed here; the other texts are passed on as they were typed.
ReportInput reportInput(const NumStore& store, const QString& name, const QDate& dob,
                        const QDate& today)
{
    ReportInput in;
    in.name = name.trimmed();
    in.dob = dob;
    // Keys and values are matched by position, so store.ids() must follow the order of idKeys()
    // and be at least as long.
    for (std::size_t i = 0; i < idKeys().size(); ++i)
        in.ids.append({idKeys()[i], store.ids()[i]});
    in.forecastYear = store.forecastYear();
    in.mobileInput = store.mobileInput();
    in.businessInput = store.businessInput();
    in.nameB = store.nameB();
    in.dobB = store.dobB();
    in.today = today;
    return in;
}

namespace {

using namespace report_figures;

// Dots per inch of the PDF. The writer, the millimetre factor and the figures all take it from
// here and must agree.
constexpr int resolution = 600;
// Device pixels in a millimetre, about 23.6, so the 18 mm side margin is about 425 pixels.
constexpr double mm = resolution / 25.4;
// Space above paragraphs is given in points; the layout takes it in pixels of 96 to the inch.
constexpr double pt = 96 / 72.0;
// Page geometry in millimetres: A4 with side margins, a header band and a footer band.
constexpr double sideMm = 18, headerMm = 30, footerMm = 18;
// 210 mm of A4 width less two margins of 18 mm leaves 174 mm.
constexpr double bodyWidthMm = 210 - 2 * sideMm;
// Tab stops are laid out in pixels of 96 to the inch, whatever the device; left margins and
// indents in the device's own pixels.
constexpr double tabMm = 96 / 25.4;
// A block that must end up on the same page as the one after it.
constexpr int keepWithNextProperty = QTextFormat::UserProperty + 20;

// Folds the bands into three colours, with muted for Neutral. There is no default case, so a
// compiler can point out a band added later; such a value would be drawn muted.
QColor bandColour(Band band)
{
    switch (band) {
    case Band::Favourable:
    case Band::Excellent:
    case Band::Strong:
        return good;
    case Band::Caution:
    case Band::Workable:
        return mixed;
    case Band::Challenging:
        return bad;
    case Band::Neutral:
        break;
    }
    return muted;
}

/// The band's name as the screens show it: its English word with a capital, translated.
QString bandName(Band band, const Translate& t)
{
    // The capital is set before the lookup because the translation is keyed by the capitalised
    // word: "strong" is looked up as "Strong".
    const QString word = bandText(band);
    return t(word.left(1).toUpper() + word.mid(1));
}

// {1, 4, 7} gives "1, 4, 7"; an empty list gives an empty string.
QString joined(const std::vector<int>& numbers)
{
    QStringList out;
    for (int n : numbers)
        out.append(QString::number(n));
    return out.join(u", "_s);
}

/// Builds the report's flowing text with a cursor: every text goes in as text, never as markup.
/// The text is paragraphs only (columns come from tab stops and hanging indents), so the
/// layout's pages break between lines and nothing else.
class ReportText
{
public:
    // The cursor writes into the caller's document, which must outlive this object.
    explicit ReportText(QTextDocument& doc) : m_cursor(&doc) {}

    static QTextCharFormat style(double points, const QColor& colour, int weight = QFont::Normal,
                                 bool italic = false)
    {
        QTextCharFormat f;
        f.setFont(reportFont(points, weight, italic));
        f.setForeground(colour);
        return f;
    }
    static QTextCharFormat body() { return style(10, ink); }
    static QTextCharFormat note() { return style(9, muted); }
    static QTextCharFormat strong(const QColor& colour = ink)
    {
        return style(10, colour, QFont::DemiBold);
    }

    /// A new paragraph; the first one takes the document's own empty block.
    void paragraph(const QString& text, const QTextCharFormat& format, double topPt = 1,
                   Qt::Alignment align = Qt::AlignLeft, double indentMm = 0)
    {
        // Starting from a fresh format keeps the tab stops, hanging indent and page mark of the
        // paragraph before from carrying over.
        m_block = QTextBlockFormat();
        // A gap of 16 points becomes about 21.3 layout pixels.
        m_block.setTopMargin(topPt * pt);
        m_block.setAlignment(align);
        m_block.setLeftMargin(indentMm * mm);
        m_block.setLineHeight(115, QTextBlockFormat::ProportionalHeight);
        // Inserting a block here would leave that empty one behind as a blank line at the top.
        if (m_first) {
            m_cursor.setBlockFormat(m_block);
            m_cursor.setBlockCharFormat(format);
            m_first = false;
        } else {
            m_cursor.insertBlock(m_block, format);
        }
        m_cursor.insertText(text, format);
    }
    /// More text on the current line, in another style.
    void add(const QString& text, const QTextCharFormat& format)
    {
        m_cursor.insertText(text, format);
    }
    /// Columns of one line: each piece after the first starts at its tab stop (millimetres),
    /// and lines that wrap go on under the last column.
    void columns(const QList<std::pair<QString, QTextCharFormat>>& pieces,
                 const QList<double>& stopsMm, double topPt = 0.6)
    {
        // value(0) gives an empty piece for an empty list, so the call then makes an empty
        // paragraph instead of reading out of range.
        paragraph(pieces.value(0).first, pieces.value(0).second, topPt);
        QList<QTextOption::Tab> tabs;
        // A stop at 52 mm is about 197 of these pixels.
        for (double stop : stopsMm)
            tabs.append(QTextOption::Tab(stop * tabMm, QTextOption::LeftTab));
        m_block.setTabPositions(tabs);
        // The left margin moves in to the last stop and the first line is pulled back by the same
        // amount. With stops at 16 and 34 mm the line starts at the left edge and its wrapped
        // lines at 34 mm.
        const double hang = stopsMm.isEmpty() ? 0 : stopsMm.last() * mm;
        m_block.setLeftMargin(hang);
        m_block.setTextIndent(-hang);
        // paragraph has already applied the plain format, so the changed one must be set again on
        // the same block.
        m_cursor.setBlockFormat(m_block);
        // Piece 1 goes to the first stop, piece 2 to the second. A piece beyond the last stop
        // lands on the layout's default tab spacing.
        for (qsizetype i = 1; i < pieces.size(); ++i)
            m_cursor.insertText(u"\t"_s + pieces[i].first, pieces[i].second);
    }
    /// A label and its value, the values of a group lined up in a column of their own.
    void keyValue(const QString& label, const QString& value)
    {
        columns({{label, style(9.5, muted, QFont::DemiBold)}, {value, body()}}, {52});
    }
    void keyValues(const QList<std::pair<QString, QString>>& rows)
    {
        // The last row is left unmarked; otherwise the group would also be tied to whatever
        // follows it.
        for (qsizetype i = 0; i < rows.size(); ++i) {
            keyValue(rows[i].first, rows[i].second);
            // A short group stays on one page.
            if (i + 1 < rows.size())
                keepWithNext();
        }
    }

    /// The paragraph just made goes to the next page with the one after it.
    void keepWithNext()
    {
        // Changes the format of the latest paragraph only. The mark has no effect by itself until
        // fixPageBreaks reads it.
        m_block.setProperty(keepWithNextProperty, true);
        m_cursor.setBlockFormat(m_block);
    }
    void section(const QString& title)
    {
        // m_first is read before paragraph clears it, so the report's first title has no gap above
        // it.
        paragraph(title, style(15, accent, QFont::Bold), m_first ? 0 : 16);
        keepWithNext();
    }
    void heading(const QString& title)
    {
        paragraph(title, style(11.5, ink, QFont::Bold), 10);
        keepWithNext();
    }

    /// A drawing of its own kind, on a line of its own, centred.
    void figure(const QTextCharFormat& object, double topPt = 6)
    {
        // The drawing is a single placeholder character whose format carries the object. The
        // handler registered in writeBody paints it, so that must be in place before the document
        // is laid out.
        paragraph({}, body(), topPt, Qt::AlignHCenter);
        m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), object);
    }

private:
    QTextCursor m_cursor;
    // Copy of the latest paragraph's block format, which columns and keepWithNext change and then
    // apply again.
    QTextBlockFormat m_block;
    // True until the first paragraph is written.
    bool m_first = true;
};

// QString::number ignores the locale, so figures keep plain digits without grouping in every
// language: 2026 stays "2026".
QString num(int n)
{
    return QString::number(n);
}

// The personal year here belongs to today's year; forecastSection uses the forecast year from the
// input, so the two may differ.
void readingSection(ReportText& out, const ReportInput& in, const Translate& t)
{
    const FullReading r = fullReading(in.name, in.dob, in.today.year());
    out.section(t(u"Core numbers"_s));
    const QList<std::pair<QString, int>> cores{
        {t(u"Life Path (Bhagyank)"_s), r.lifePath},
        {t(u"Driver (Mulank)"_s), r.birthday},
        {t(u"Expression (Destiny)"_s), r.expression},
        {t(u"Soul Urge (Heart's Desire)"_s), r.soulUrge},
        {t(u"Personality"_s), r.personality},
        {t(u"Maturity"_s), r.maturity},
        {t(u"Chaldean name number"_s), r.chaldean},
        {t(u"Personal year ({year})"_s).replace(u"{year}"_s, QString::number(r.year)),
         r.personalYear},
    };
    // Every number equal to the life path is stressed, not just the life path itself: with life
    // path 5 and personality 5 both badges get the accent colour.
    QList<Badge> badges;
    for (const auto& [label, value] : cores)
        badges.append({value, label, value == r.lifePath ? accent : ink, value == r.lifePath});
    out.figure(report_figures::badges(badges, 4, bodyWidthMm, resolution));
    if (_letters(in.name).isEmpty())
        out.paragraph(
            t(u"A name without letters A–Z gives 0 for its name numbers. Type the name in Latin letters to read them."_s),
            ReportText::note(), 4);

    // The lookup gives null for a number without a row, and the whole block is then left out. The
    // Vedic table below works the same way.
    if (const MeaningRow* m = meaning(r.lifePath)) {
        out.heading(t(u"Life Path (Bhagyank)"_s) + u": "_s + t(m->title) + u"  ·  "_s +
                    num(r.lifePath));
        out.paragraph(t(m->essence), ReportText::style(10, ink, QFont::Normal, true));
        out.keyValues({{t(u"Strengths"_s), t(m->strengths)},
                       {t(u"Watch-outs"_s), t(m->watch)},
                       {t(u"Career fit"_s), t(m->career)},
                       {t(u"Lucky colour"_s), t(m->color)},
                       {t(u"Lucky day"_s), t(m->day)}});
    }
    if (const VedicRow* v = vedic(r.lifePath)) {
        out.heading(t(u"Vedic associations"_s));
        // Metal, mantra and the two number lists go in as they stand; the other values are
        // translated.
        out.keyValues({{t(u"Ruling planet"_s), t(v->planet)},
                       {t(u"Gemstone"_s), t(v->gem)},
                       {t(u"Metal"_s), v->metal},
                       {t(u"Deity"_s), t(v->deity)},
                       {t(u"Mantra"_s), v->mantra},
                       {t(u"Friendly numbers"_s), v->friendly},
                       {t(u"Avoid"_s), v->avoid}});
    }
}

void loshuSection(ReportText& out, const ReportInput& in, const Translate& t)
{
    const LoshuGrid grid = loshuGrid(in.dob);
    out.section(t(u"Lo Shu grid"_s));
    // The figure and the line of pills under it are tied, so the grid is not parted from its
    // caption.
    out.figure(report_figures::loshuGrid(grid.counts, resolution));
    out.keepWithNext();
    QString pills = t(u"Driver"_s) + u" · "_s + num(driver(in.dob)) + u"     "_s +
                    t(u"Conductor"_s) + u" · "_s + num(conductor(in.dob));
    // A destiny of 0 means there is none to show, so no pill is added.
    if (grid.destiny)
        pills += u"     "_s + t(u"Destiny"_s) + u" · "_s + num(grid.destiny);
    out.paragraph(pills, ReportText::strong(accent), 2.5, Qt::AlignHCenter);
    out.paragraph(t(u"Present numbers"_s) + u": "_s + joined(grid.present), ReportText::body(), 1.5,
                  Qt::AlignHCenter);
    out.paragraph(grid.missing.empty()
                      ? t(u"Every number 1-9 is present — a rare, complete grid."_s)
                      : t(u"Missing numbers"_s) + u": "_s + joined(grid.missing),
                  ReportText::body(), 0.5, Qt::AlignHCenter);

    // The heading is tied to the paragraph after it, so without arrows it is left out altogether.
    if (!grid.readings.arrows.empty()) {
        out.heading(t(u"Arrows (lines of strength & lesson)"_s));
        for (const ArrowReading& a : grid.readings.arrows) {
            out.paragraph(t(a.name), ReportText::strong(), 2);
            out.keepWithNext();
            // Only the label is coloured, green for a present arrow and the caution colour for an
            // absent one; add then puts the description on the same line.
            out.paragraph((a.present ? t(u"Strength"_s) : t(u"Lesson"_s)) + u": "_s,
                          ReportText::strong(a.present ? good : mixed), 0);
            out.add(t(a.desc), ReportText::body());
        }
    }
    out.heading(t(u"Planes"_s));
    // Walks the three lists by pointer in a fixed order, without copying them.
    for (const auto* planes :
         {&grid.readings.horizontal, &grid.readings.vertical, &grid.readings.diagonal}) {
        for (const PlaneReading& p : *planes) {
            out.paragraph(t(p.name), ReportText::strong(p.complete ? good : ink), 2);
            out.keepWithNext();
            out.paragraph(t(p.reading), ReportText::body(), 0);
            // The remedy may be absent, so it is dereferenced only inside this test.
            if (p.remedy) {
                out.paragraph(t(u"Remedy"_s) + u": "_s, ReportText::strong(mixed), 0);
                out.add(t(*p.remedy), ReportText::body());
            }
        }
    }
    out.heading(t(u"Number by number"_s));
    for (const NumberReading& n : grid.readings.numbers) {
        // A count above 0 gives the accent colour and a text such as "Appears 2×"; a count of 0
        // gives the caution colour and "Missing".
        out.columns({{num(n.n), ReportText::style(12, n.count > 0 ? accent : mixed, QFont::Bold)},
                     {t(n.governs), ReportText::strong()},
                     {u"  "_s + (n.count > 0 ? t(u"Appears"_s) + u" "_s + num(n.count) + u"×"_s
                                             : t(u"Missing"_s)),
                      ReportText::note()}},
                    {9}, 2);
        out.keepWithNext();
        // The 9 mm indent equals the tab stop above, so the reading lines up under the name in the
        // second column.
        out.paragraph(t(n.reading), ReportText::body(), 0, Qt::AlignLeft, 9);
    }
}

// The intro, the triangle and the apex line are chained by keepWithNext, so that the drawing keeps
// its explanation and its result beside it.
void triangleSection(ReportText& out, const ReportInput& in, const Translate& t)
{
    const TriangleReading r = triangulumReading(in.dob);
    const int apex = r.triangle.apex;
    out.section(t(u"Triangulum (numerology triangle)"_s));
    out.paragraph(
        t(u"The digits of your birth date added in neighbouring pairs, row by row, down to one apex."_s),
        ReportText::note());
    out.keepWithNext();
    out.figure(report_figures::triangle(r.triangle.rows, resolution));
    out.keepWithNext();
    // An apex without a table row gives null, and only the number is shown.
    const VedicRow* v = vedic(apex);
    out.paragraph(t(u"Apex"_s) + u": "_s, ReportText::strong(), 3, Qt::AlignHCenter);
    out.add(num(apex) + (v ? u"  ·  "_s + t(v->planet) : QString()), ReportText::strong(accent));
    const QString n = num(apex);
    QStringList notes;
    if (r.apexIsBhagyank)
        notes.append(t(u"The apex equals your Bhagyank, so the theme of {n} is doubly stressed."_s)
                         .replace(u"{n}"_s, n));
    // An apex that equals both numbers gets only the Bhagyank note. The missing-number and
    // recurring notes do not depend on this choice.
    if (r.apexIsMoolank && !r.apexIsBhagyank)
        notes.append(
            t(u"The apex equals your Moolank, so your inner nature ({n}) is strongly emphasised."_s)
                .replace(u"{n}"_s, n));
    if (r.apexMissingInGrid)
        notes.append(
            t(u"{n} is missing from your Lo Shu grid: a quality life keeps inviting you to develop."_s)
                .replace(u"{n}"_s, n));
    if (!r.recurring.empty())
        notes.append(t(u"Recurring through the middle rows: {list}."_s)
                         .replace(u"{list}"_s, joined(r.recurring)));
    // Each note has its mark at the left edge and wraps under its own text, 5 mm in.
    for (const QString& note : notes)
        out.columns({{u"›"_s, ReportText::strong(accent)}, {note, ReportText::body()}}, {5});
    out.paragraph(
        t(u"Use it to confirm the core numbers and the Lo Shu grid, never as a stand-alone prediction."_s),
        ReportText::style(9, muted, QFont::Normal, true), 2);
}

// Counts only the digits 0 to 9, not those of other scripts: "+12 34" passes, "n/a" and an empty
// text do not.
bool hasDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The name part is written for everyone; the mobile and business parts appear only when their
// input can be read.
void numbersSection(ReportText& out, const ReportInput& in, const Translate& t)
{
    const NameLuck luck = nameLuck(in.name, in.dob);
    out.section(t(u"Name & Life Path"_s));
    out.keyValues({{t(u"Name (Expression)"_s), num(luck.expression)},
                   {t(u"Life Path"_s), num(luck.lifePath)},
                   {t(u"Friendly numbers"_s), luck.friendly}});
    out.paragraph(
        luck.aligned
            ? t(u"Your name harmonises with your life path — a supportive name."_s)
            : t(u"Your name does not fully harmonise with your life path — see Remedies for tuning tips."_s),
        ReportText::strong(luck.aligned ? good : mixed), 2);

    // An empty entry, or one without digits, has nothing to add up and gets no heading.
    if (hasDigit(in.mobileInput)) {
        const MobileNumber m = mobileNumber(in.mobileInput, in.dob);
        out.heading(t(u"Mobile number"_s));
        out.paragraph(in.mobileInput.trimmed(), ReportText::strong(), 0.5);
        out.add(u"    "_s + num(m.total) + u"  ("_s + num(m.digits) + u" "_s + t(u"digits"_s) +
                    u")"_s,
                ReportText::note());
        out.columns({{num(m.root), ReportText::style(12, bandColour(m.band), QFont::Bold)},
                     {t(m.verdict), ReportText::body()}},
                    {9});
        out.paragraph(m.harmony ? t(u"This number harmonises with your Driver."_s)
                                : t(u"This number does not harmonise with your Driver."_s),
                      ReportText::strong(m.harmony ? good : mixed), 0.5, Qt::AlignLeft, 9);
    }
    const QString business = in.businessInput.trimmed();
    // Text alone is not enough: a name with a Chaldean total of 0 is left out too.
    if (!business.isEmpty() && chaldeanName(business) > 0) {
        const BusinessName b = businessName(business);
        out.heading(t(u"Business name"_s));
        out.paragraph(business, ReportText::strong(), 0.5);
        out.add(u"    "_s + num(b.total) + u"  ("_s + t(u"Chaldean"_s) + u")"_s,
                ReportText::note());
        out.columns({{num(b.root), ReportText::style(12, bandColour(b.band), QFont::Bold)},
                     {t(b.verdict), ReportText::body()}},
                    {9});
    }
}

void compatibilitySection(ReportText& out, const ReportInput& in, const Translate& t)
{
    // Without a valid second birth date the whole section is dropped, its title included.
    if (!in.dobB.isValid())
        return;
    const Compatibility c = compatibilityDeep(in.dob, in.dobB, in.name, in.nameB);
    out.section(t(u"Compatibility"_s));
    out.paragraph(in.name + u" + "_s + (in.nameB.isEmpty() ? t(u"Person B"_s) : in.nameB),
                  ReportText::strong(), 0.5);
    out.add(u"   ("_s + shownDate(in.dobB) + u")"_s, ReportText::note());
    const QTextCharFormat score = ReportText::style(14, bandColour(c.band), QFont::Bold);
    out.paragraph(num(c.score) + u"%  ·  "_s + bandName(c.band, t), score, 2);
    // Only the three best bands have a text of their own; any other band gets the last one.
    const QString note =
        c.band == Band::Excellent
            ? t(u"A naturally harmonious pairing — you understand each other with ease."_s)
        : c.band == Band::Strong ? t(u"A strong, supportive match with good long-term potential."_s)
        : c.band == Band::Workable
            ? t(u"Workable with understanding — differences can complement if respected."_s)
            : t(u"Challenging — this pairing needs conscious effort and patience."_s);
    out.paragraph(note, ReportText::body(), 0.5);
    // Each factor's percentage takes the colour of the overall band, not one worked out from its
    // own value.
    for (const CompatibilityFactor& f : c.factors)
        out.columns({{num(f.pct) + u"%"_s, ReportText::strong(bandColour(c.band))},
                     {num(f.a) + u" · "_s + num(f.b), ReportText::note()},
                     {t(f.name), ReportText::body()}},
                    {16, 34}, 0.8);
    if (!c.hasNames)
        out.paragraph(t(u"Add both names for a fuller reading (Expression + Soul Urge factors)."_s),
                      ReportText::note(), 2);
}

// Combines the chosen forecast year with today's date: the personal year follows forecastYear,
// while the month and day badges are labelled from today.
void forecastSection(ReportText& out, const ReportInput& in, const Translate& t)
{
    const MonthForecast f = monthForecast(in.dob, in.forecastYear, in.today);
    out.section(t(u"Current cycle"_s));
    out.figure(report_figures::badges(
        {{f.personalYear,
          t(u"Personal year ({year})"_s).replace(u"{year}"_s, QString::number(in.forecastYear)),
          accent, true},
         {f.curMonth,
          t(u"This month"_s) + u" ("_s + t(monthAbbreviation(in.today.month())) + u")"_s, pink},
         {f.curDay, t(u"Today"_s) + u" ("_s + shownDate(in.today) + u")"_s, mixed}},
        3, bodyWidthMm * 0.8, resolution));
    out.paragraph(t(yearTheme(f.personalYear)), ReportText::body(), 2, Qt::AlignHCenter);
    out.paragraph(t(u"This month"_s) + u": "_s + t(f.curMonthNote), ReportText::note(), 0.5,
                  Qt::AlignHCenter);

    out.heading(t(u"Month-by-month"_s) + u"  ·  "_s + num(in.forecastYear));
    for (const ForecastMonth& m : f.rows) {
        out.columns({{t(m.month), ReportText::strong()},
                     {num(m.num), ReportText::strong(accent)},
                     {t(m.note), ReportText::body()}},
                    {18, 28}, 0.8);
        // Comparing addresses finds the last row, which works only because the loop takes its rows
        // by reference. Each earlier row is tied to the next, so the months stay together, and the
        // open end keeps the following heading out of the chain.
        if (&m != &f.rows.back())
            out.keepWithNext();
    }

    out.heading(t(u"Pinnacles & challenges"_s));
    // The loop binds to a member of the temporary result, which keeps the whole result alive until
    // the loop ends.
    for (const Stage& s : pinnaclesChallenges(in.dob).stages) {
        out.paragraph(t(u"Age"_s) + u" "_s + s.age, ReportText::strong(accent), 2.5);
        out.keepWithNext();
        out.columns({{t(u"Pinnacle"_s) + u" "_s + num(s.pinnacle), ReportText::strong(good)},
                     {t(s.pinnacleTheme), ReportText::body()}},
                    {34}, 0.5);
        out.columns({{t(u"Challenge"_s) + u" "_s + num(s.challenge), ReportText::strong(mixed)},
                     {t(s.challengeTheme), ReportText::body()}},
                    {34}, 0.5);
    }
}

// The last return serves the business key and any key not named above it, so a new kind of
// identifier needs its own test here.
QString idLabel(const QString& key, const Translate& t)
{
    if (key == u"mobile")
        return t(u"Mobile number"_s);
    if (key == u"bank")
        return t(u"Bank A/c number"_s);
    if (key == u"vehicle")
        return t(u"Vehicle number"_s);
    if (key == u"house")
        return t(u"House / Flat number"_s);
    if (key == u"email")
        return t(u"Email / username"_s);
    return t(u"Business name"_s);
}

void remediesSection(ReportText& out, const ReportInput& in, const Translate& t)
{
    const LuckyTargets lucky = luckyTargets(in.dob);
    out.section(t(u"Your lucky numbers"_s));
    out.paragraph(joined(lucky.targets), ReportText::style(16, accent, QFont::Bold), 1);
    out.keyValues({{t(u"Moolank (Driver)"_s), num(lucky.moolank)},
                   {t(u"Bhagyank (Conductor)"_s), num(lucky.bhagyank)},
                   {t(u"Lucky colour"_s), t(lucky.color)},
                   {t(u"Ruling planet"_s), t(lucky.planet)}});
    out.paragraph(
        t(u"Prefer these numbers when you can choose an identifier — a phone, plate, house or account number."_s),
        ReportText::note(), 2);

    // Stays true until an identifier passes the filter, so the heading is written only if there is
    // something under it.
    bool first = true;
    for (const auto& [key, value] : in.ids) {
        const QString v = value.trimmed();
        // E-mail and business entries are valued as names, the others by their digits. The same
        // flag picks both the filter and the calculation, so they cannot disagree.
        const bool digits = key != u"email" && key != u"business";
        // A house entry "12B" is used and "Flat A" is skipped, while an e-mail needs only some
        // text.
        if (digits ? !hasDigit(v) : v.isEmpty())
            continue;
        // exchange returns the old value and stores false, so the heading comes once, before the
        // first entry that was not skipped.
        if (std::exchange(first, false))
            out.heading(t(u"Align your numbers"_s));
        const Alignment a = digits ? alignNumber(v, lucky.targets) : alignName(v, lucky.targets);
        out.columns({{idLabel(key, t), ReportText::style(9.5, muted, QFont::DemiBold)},
                     {v, ReportText::strong()}},
                    {52}, 2);
        // The identifier, its result and the verdict are tied in pairs, which holds the three
        // paragraphs together.
        out.keepWithNext();
        out.columns(
            {{num(a.root), ReportText::style(12, bandColour(a.band), QFont::Bold)},
             {a.aligned ? t(u"Aligned — resonates with your lucky numbers."_s)
                        : t(u"Not aligned — prefer a value that reduces to a lucky root."_s),
              ReportText::strong(a.aligned ? good : mixed)}},
            {9}, 0.3);
        out.keepWithNext();
        out.paragraph(t(a.verdict), ReportText::note(), 0, Qt::AlignLeft, 9);
    }

    const NameCorrection c = nameCorrection(in.name, in.dob);
    out.heading(t(u"Name correction"_s));
    out.paragraph(t(c.tip), ReportText::strong(c.aligned ? good : mixed), 0.5);
    out.keyValues({{t(u"Chaldean root"_s), num(c.chaldeanRoot)},
                   {t(u"Expression root"_s), num(c.expressionRoot)},
                   {t(u"Target roots"_s), joined(c.targets)}});

    const Karmic k = karmic(in.name, in.dob);
    // Either list alone is enough for the heading; each part below is then written only if it has
    // entries.
    if (!k.debts.empty() || !k.lessons.empty()) {
        out.heading(t(u"Karmic debts & lessons"_s));
        for (const KarmicDebt& d : k.debts) {
            out.paragraph(t(u"Debt"_s) + u" "_s + num(d.num) + u" · "_s + t(d.source),
                          ReportText::strong(bad), 2);
            out.keepWithNext();
            out.paragraph(t(d.meaning), ReportText::body(), 0);
        }
        if (!k.lessons.empty()) {
            out.paragraph(t(u"Karmic lessons (missing name numbers)"_s), ReportText::strong(), 2.5);
            out.keepWithNext();
            // Only the subtitle is tied to the first lesson. The lessons themselves are free to
            // run over a page break.
            for (const KarmicLesson& l : k.lessons)
                out.columns(
                    {{num(l.num), ReportText::strong(mixed)}, {t(l.meaning), ReportText::body()}},
                    {9}, 0.8);
        }
    }

    // The grid is worked out again from the birth date, so the sections share no state. A complete
    // grid has no missing numbers and gets no remedies.
    const std::vector<RemedyEntry> remedies = loshuRemedies(loshuGrid(in.dob).missing);
    if (!remedies.empty()) {
        out.heading(t(u"Lo Shu remedies (missing numbers)"_s));
        // The title line is tied to the first row and keyValues ties the rest, so one number's
        // remedies form a single chain.
        for (const RemedyEntry& r : remedies) {
            out.paragraph(num(r.n) + u"  ·  "_s + t(r.planet), ReportText::strong(mixed), 3);
            out.keepWithNext();
            out.keyValues({{t(u"Direction"_s), t(r.direction)},
                           {t(u"Colour"_s), t(r.colour)},
                           {t(u"Gemstone"_s), t(r.gem)},
                           {t(u"Metal"_s), r.metal},
                           {t(u"Deity"_s), t(r.deity)},
                           {t(u"Mantra"_s), r.mantra}});
        }
        out.paragraph(
            t(u"Write this number a few times daily, keep an object of the lucky colour in that direction, and chant the mantra."_s),
            ReportText::note(), 3);
    }
}

/// Starts a block on the next page when it would cross the foot of its page, and a block kept
/// with the next when that one would not end on the same page. The layout moves a crossing line
/// down by itself, but leaves the block's top above it, and would draw it on both pages.
void fixPageBreaks(QTextDocument& doc, double pageHeight)
{
    QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    // Pages count from 0: with a page height of 1000, a y of 2500 lies on page 2.
    const auto pageOf = [&](double y) { return int(std::floor(y / pageHeight)); };
    // True for a block that already has a break or starts within one pixel of a page's top. Such a
    // block cannot usefully move again, which keeps the passes from repeating the same break.
    const auto atPageTop = [&](const QTextBlock& b) {
        return b.blockFormat().pageBreakPolicy() != QTextFormat::PageBreak_Auto ||
               std::fmod(layout.blockBoundingRect(b).top(), pageHeight) < 1;
    };
    const auto kept = [](const QTextBlock& b) {
        return b.blockFormat().boolProperty(keepWithNextProperty);
    };
    // Each pass sets at most one break, since that shifts everything after it and the positions
    // must be read afresh. The limit of 100 passes bounds the work and also the number of breaks.
    for (int pass = 0; pass < 100; ++pass) {
        bool moved = false;
        for (QTextBlock block = doc.begin(); block.isValid() && !moved; block = block.next()) {
            const QRectF r = layout.blockBoundingRect(block);
            // Blocks without height cannot cross a page edge. One of half a page or more stays
            // where the layout put it, as moving it could leave a large gap.
            if (r.height() <= 0 || r.height() >= pageHeight / 2)
                continue;
            // One pixel is taken off the bottom so that a block filling its page exactly does not
            // count as crossing: from 900 to 1000 on pages of 1000, both ends are on page 0.
            bool move = pageOf(r.top()) != pageOf(r.bottom() - 1);
            // A kept block moves if the end of its successor falls on a later page, even when the
            // block itself fits. The last block has no successor to test.
            if (!move && kept(block) && block.next().isValid())
                move =
                    pageOf(r.top()) != pageOf(layout.blockBoundingRect(block.next()).bottom() - 1);
            if (!move)
                continue;
            // The blocks kept with this one go with it: the page breaks before the first.
            QTextBlock first = block;
            // Walks back to the start of the chain but stops at a page top, so a chain longer than
            // a page is not pushed on without end.
            while (first.previous().isValid() && kept(first.previous()) && !atPageTop(first))
                first = first.previous();
            // The chain already starts a page, so another break would gain nothing.
            if (atPageTop(first))
                continue;
            QTextCursor c(first);
            // Starting from the block's own format keeps its margins, tab stops and keep mark;
            // only the break is added.
            QTextBlockFormat f = first.blockFormat();
            f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            c.setBlockFormat(f);
            // A change is laid out lazily from where it was made; the rest must follow now.
            doc.markContentsDirty(first.position(), doc.characterCount() - first.position());
            moved = true;
        }
        // A pass without a change means that every block was looked at and no further break is
        // needed.
        if (!moved)
            return;
    }
}

// Works in device pixels from the page's corner, and the text positions are baselines. The line
// lies 12 + 9 = 21 mm down, clear of the body, which starts at 30 mm.
void drawHeader(QPainter& p, const QRectF& page, const ReportInput& in, const Translate& t)
{
    const double left = sideMm * mm, right = page.width() - sideMm * mm;
    const double width = right - left;
    QFont nameFont = reportFont(13, QFont::Bold);
    QFont small = reportFont(8.5);
    QFont title = reportFont(11, QFont::Bold);
    p.setPen(ink);
    p.setFont(nameFont);
    // The metrics are made for the PDF device; measured for a screen, the widths would not fit its
    // 600 dots per inch.
    const QFontMetricsF nm(nameFont, p.device());
    const double top = 12 * mm;
    // The name shares its baseline with the title on the right, so it is shortened with an
    // ellipsis at 60% of the width, about 104 mm.
    p.drawText(QPointF(left, top), nm.elidedText(in.name, Qt::ElideRight, width * 0.6));
    p.setFont(small);
    const QFontMetricsF sm(small, p.device());
    p.setPen(muted);
    p.drawText(QPointF(left, top + 5.5 * mm), t(u"Date of birth"_s) + u": "_s + shownDate(in.dob));
    const QString made = t(u"Report made on"_s) + u": "_s + shownDate(in.today);
    p.drawText(QPointF(right - sm.horizontalAdvance(made), top + 5.5 * mm), made);
    p.setFont(title);
    p.setPen(accent);
    const QString heading = t(u"Numerology report"_s);
    const QFontMetricsF tm(title, p.device());
    p.drawText(QPointF(right - tm.horizontalAdvance(heading), top), heading);
    p.setPen(QPen(accent, 0.5 * mm));
    p.drawLine(QPointF(left, top + 9 * mm), QPointF(right, top + 9 * mm));
}

void drawFooter(QPainter& p, const QRectF& page, int number, int count, const Translate& t)
{
    const double left = sideMm * mm, right = page.width() - sideMm * mm;
    const double y = page.height() - 10 * mm;
    p.setPen(QPen(rule, 0.25 * mm));
    p.drawLine(QPointF(left, y - 5 * mm), QPointF(right, y - 5 * mm));
    QFont small = reportFont(8.5);
    p.setFont(small);
    p.setPen(muted);
    // The placeholders are filled after translation, so each language can put the two numbers
    // where it needs them.
    const QString text = t(u"Page {n} of {total}"_s)
                             .replace(u"{n}"_s, num(number))
                             .replace(u"{total}"_s, num(count));
    const QFontMetricsF sm(small, p.device());
    p.drawText(QPointF((page.width() - sm.horizontalAdvance(text)) / 2, y), text);
}

/// The report's flowing text: the sections in the order of the app's tabs, then the
/// disclaimer.
void writeBody(QTextDocument& doc, const ReportInput& in, const Translate& t)
{
    doc.setDefaultFont(reportFont(10));
    // The margins come from the body rectangle; the document's default margin would be added to
    // them.
    doc.setDocumentMargin(0);
    // The text is written once and not edited by a user, so keeping an undo history would only
    // cost memory.
    doc.setUndoRedoEnabled(false);
    // Must come before the layout meets a figure, since the figures are custom objects that need
    // this handler for their size and drawing.
    report_figures::registerHandler(doc);
    ReportText out(doc);
    readingSection(out, in, t);
    triangleSection(out, in, t);
    loshuSection(out, in, t);
    numbersSection(out, in, t);
    compatibilitySection(out, in, t);
    forecastSection(out, in, t);
    remediesSection(out, in, t);
    out.paragraph(
        t(u"Numerology is for guidance and self-reflection, not a substitute for professional advice. Confirm before changing any legal name or record."_s),
        ReportText::style(9, muted, QFont::Normal, true), 9);
}

} // namespace

// Uses the same writeBody as the PDF, so the wording cannot drift apart. It needs no page size,
// and the header and footer are not part of the result.
QString reportText(const ReportInput& in, const Translate& t)
{
    QTextDocument doc;
    writeBody(doc, in, t);
    return doc.toPlainText();
}

// Returns the finished file in memory, or an empty array when the buffer, the painter or the final
// write fails.
QByteArray makeReportPdf(const ReportInput& in, const Translate& t)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QPdfWriter writer(&buffer);
    // Set before the page is measured, because width() and height() below count in these dots.
    writer.setResolution(resolution);
    // With zero margins the writer's area is the whole sheet, so positions measured from the
    // paper's edge hold.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer.setTitle(t(u"Numerology report"_s) + u" — "_s + in.name);
    writer.setCreator(t(u"Numerology"_s));

    const QRectF page(QPointF(0, 0), QSizeF(writer.width(), writer.height()));
    // The room between the bands is 174 mm wide and 297 - 30 - 18 = 249 mm high; its height is
    // also the length of column shown on each page.
    const QRectF bodyRect(QPointF(sideMm * mm, headerMm * mm),
                          QPointF(page.width() - sideMm * mm, page.height() - footerMm * mm));

    QTextDocument doc;
    // Set first so that fonts are measured at the PDF's resolution rather than the screen's.
    doc.documentLayout()->setPaintDevice(&writer);
    writeBody(doc, in, t);
    // The width decides where lines wrap and the height where pages end, so both must be known
    // before the breaks are fixed.
    doc.setPageSize(bodyRect.size());
    fixPageBreaks(doc, bodyRect.height());
    // Counted after the breaks, which can add pages; the footer prints this total on the first
    // page already.
    const int pages = doc.pageCount();

    QPainter painter;
    if (!painter.begin(&writer))
        return {};
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < pages; ++i) {
        // The writer opens with its first page ready, so a new one is asked for only between
        // pages.
        if (i > 0)
            writer.newPage();
        drawHeader(painter, page, in, t);
        drawFooter(painter, page, i + 1, pages, t);
        painter.save();
        // Shifts the column up by the pages already drawn. With a body about 5882 pixels high, the
        // second page starts at that y in the document and lands on the body's top edge.
        painter.translate(bodyRect.left(), bodyRect.top() - i * bodyRect.height());
        // Given in document coordinates, as the painter has been moved already; it hides the parts
        // of the column that belong to other pages.
        const QRectF clip(0, i * bodyRect.height(), bodyRect.width(), bodyRect.height());
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        // A block that ends exactly at the page's edge belongs to the page before.
        context.clip = clip.adjusted(0, 1, 0, -1);
        context.palette.setColor(QPalette::Text, ink);
        doc.documentLayout()->draw(&painter, context);
        // Undoes the shift and the clip, which would otherwise misplace and cut off the next
        // page's header and footer.
        painter.restore();
    }
    // Ending the painter writes the closing parts of the PDF, so the bytes are a complete file
    // only after this succeeds.
    if (!painter.end())
        return {};
    buffer.close();
    return bytes;
}

} // namespace numerology
