// Words of every script of the languages, laid out by the toolkit in the faces the window and the
// PDF report use: a face that leaves a vowel sign or a reph apart from its letters fails here
// instead of in front of a reader.

#include "app/startup.h"
#include "i18n/i18n.h"
#include "report/report_figures.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include <memory>

#include <fontconfig/fontconfig.h>

using namespace Qt::StringLiterals;

namespace {

// Conjuncts, a reph, vowel signs before, above, below and around their letter.
const QList<std::pair<const char*, QStringList>> words{
    {"Devanagari", {u"कर्म"_s, u"प्रार्थना"_s, u"क्षत्रिय"_s, u"शुद्ध"_s, u"सूर्य"_s}},
    {"Bengali", {u"কর্ম"_s, u"প্রার্থনা"_s, u"ক্ষমা"_s, u"স্পষ্ট"_s, u"কোণ"_s}},
    {"Assamese", {u"কৰ্ম"_s, u"প্ৰাৰ্থনা"_s, u"সৰ্বোচ্চ"_s}},
    {"Telugu", {u"కర్మ"_s, u"క్షేత్రం"_s, u"శ్రీ"_s, u"సూర్యుడు"_s}},
    {"Tamil", {u"க்ஷேத்திரம்"_s, u"கொண்டு"_s, u"ஸ்ரீ"_s, u"பெயர்"_s, u"கௌரவம்"_s}},
    {"Gujarati", {u"કર્મ"_s, u"પ્રાર્થના"_s, u"ક્ષમા"_s, u"સૂર્ય"_s}},
    {"Kannada", {u"ಕರ್ಮ"_s, u"ಕ್ಷೇತ್ರ"_s, u"ಪ್ರಾರ್ಥನೆ"_s, u"ಸೂರ್ಯ"_s}},
    {"Malayalam", {u"കർമ്മം"_s, u"ക്ഷേത്രം"_s, u"പ്രാർത്ഥന"_s, u"സൂര്യൻ"_s}},
    {"Gurmukhi", {u"ਪ੍ਰਾਰਥਨਾ"_s, u"ਸ਼ੁੱਧ"_s, u"ਸੂਰਜ"_s, u"ਕੌਣ"_s}},
    {"Odia", {u"ସମର୍ପିତା"_s, u"ବାଣ୍ଟନ୍ତୁ"_s, u"କର୍ମ"_s, u"କ୍ଷେତ୍ର"_s, u"ସୂର୍ଯ୍ୟ"_s}},
};

// Scripts whose reph is drawn above the letter it precedes, taking no room of its own.
bool rephAbove(char32_t ra)
{
    return ra == 0x0930 || ra == 0x09B0 || ra == 0x09F0 || ra == 0x0AB0 || ra == 0x0B30;
}

bool isVirama(QChar c)
{
    switch (c.unicode()) {
    case 0x094D:
    case 0x09CD:
    case 0x0A4D:
    case 0x0ACD:
    case 0x0B4D:
    case 0x0BCD:
    case 0x0C4D:
    case 0x0CCD:
    case 0x0D4D:
        return true;
    default:
        return false;
    }
}

qreal widthOf(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    return line.naturalTextWidth();
}

// What a correct face gives: every letter has a glyph, no sign is left without its letter (the
// shaper's dotted circle), every sign that takes no room stands over or under the letters, and
// signs take no room of their own: the word is no wider than its letters set one by one.
QStringList shapingFaults(const QString& word, QFont font)
{
    font.setPixelSize(40);
    QTextLayout layout(word, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();

    QStringList faults;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    qreal inkLeft = 1e9;
    qreal inkRight = -1e9;
    QList<std::pair<QRectF, QString>> signs;
    for (const QGlyphRun& run : runs) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        const quint32 dottedCircle = raw.glyphIndexesForString(QString(QChar(0x25CC))).value(0);
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            if (glyphs[i] == 0)
                faults << u"a letter has no glyph in %1"_s.arg(raw.familyName());
            else if (dottedCircle != 0 && glyphs[i] == dottedCircle)
                faults << u"%1 drew a sign on a dotted circle"_s.arg(raw.familyName());
            const QRectF ink = raw.boundingRect(glyphs[i]).translated(positions[i]);
            if (ink.isEmpty())
                continue;
            if (advances[i].x() > 0.01) {
                inkLeft = std::min(inkLeft, ink.left());
                inkRight = std::max(inkRight, ink.right());
            } else {
                signs.append({ink, raw.familyName()});
            }
        }
    }
    for (const auto& [ink, family] : signs) {
        const qreal over = std::min(ink.right(), inkRight) - std::max(ink.left(), inkLeft);
        if (over < ink.width() / 2)
            faults << u"%1 sets a sign apart from its letters (sign %2..%3, letters %4..%5)"_s
                          .arg(family)
                          .arg(ink.left(), 0, 'f', 1)
                          .arg(ink.right(), 0, 'f', 1)
                          .arg(inkLeft, 0, 'f', 1)
                          .arg(inkRight, 0, 'f', 1);
    }

    // The letters one by one, in the face that drew them; signs over or under take no room, a
    // letter with its virama counts as drawn alone (the widest it can be), and a reph drawn
    // above its letter counts nothing.
    qreal letters = 0;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word[i];
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const bool dead = i + 1 < word.size() && isVirama(word[i + 1]);
        if (dead) {
            const bool startsSyllable = i == 0 || !isVirama(word[i - 1]);
            const bool reph = startsSyllable && rephAbove(c.unicode()) && i + 2 < word.size() &&
                              word[i + 2].isLetter();
            if (!reph)
                letters += widthOf(word.mid(i, 2), font);
            ++i;
            continue;
        }
        for (const QGlyphRun& run : runs) {
            const QRawFont raw = run.rawFont();
            if (raw.supportsCharacter(c)) {
                letters +=
                    raw.advancesForGlyphIndexes(raw.glyphIndexesForString(QString(c))).value(0).x();
                break;
            }
        }
    }
    const qreal shaped = line.naturalTextWidth();
    if (shaped > letters * 1.05 + 2)
        faults << u"the word is %1 px wide, its letters %2: a sign takes room of its own"_s
                      .arg(shaped, 0, 'f', 1)
                      .arg(letters, 0, 'f', 1);
    return faults;
}

QString families(const QGlyphRun& run)
{
    return run.rawFont().familyName();
}

/// The faces `text` is drawn in with `font`, in order.
QStringList facesOf(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList out;
    for (const QGlyphRun& run : layout.glyphRuns())
        out << families(run);
    return out;
}

} // namespace

class Shaping : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyScript_data();
    void everyScript();
    void brokenFaceFails();
    void languageFaceIsTheSystemsOwn();
    void iconFontIsItsPlainCopy();

private:
    QFont m_controlFont;
};

void Shaping::initTestCase()
{
    numerology::setupApplication(*qGuiApp);
    // The buttons and fields take their type from the style, not from the application.
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick.Controls\nButton { text: \"x\" }\n", QUrl());
    std::unique_ptr<QObject> button(component.create());
    QVERIFY2(button, qPrintable(component.errorString()));
    m_controlFont = button->property("font").value<QFont>();
}

void Shaping::everyScript_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QFont>("font");
    const QList<std::pair<const char*, QFont>> faces{
        {"window", QGuiApplication::font()},
        // A window in Hindi or Tamil names that script's face before the Odia one.
        {"window in Hindi", numerology::appFont(u"हिंदी"_s)},
        {"window in Tamil", numerology::appFont(u"தமிழ்"_s)},
        {"button", m_controlFont},
        {"report", numerology::report_figures::reportFont(10)},
        {"report bold", numerology::report_figures::reportFont(10, QFont::Bold)},
    };
    for (const auto& [script, list] : words) {
        for (const QString& word : list) {
            for (const auto& [face, font] : faces)
                QTest::addRow("%s %s, %s", script, qPrintable(word), face) << word << font;
        }
    }
}

void Shaping::everyScript()
{
    QFETCH(QString, word);
    QFETCH(QFont, font);
    const QStringList faults = shapingFaults(word, font);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u"; "_s)));
}

// The check itself: Debian's Noto Odia face, forced, is caught on the words a reader saw broken.
void Shaping::brokenFaceFails()
{
    const QString broken = u"Noto Sans Oriya"_s;
    if (!QFontDatabase::families().contains(broken))
        QSKIP("Noto Sans Oriya is not installed");
    QFont font(broken);
    font.setFamilies({broken});
    for (const QString& word : {u"ସମର୍ପିତା"_s, u"ବାଣ୍ଟନ୍ତୁ"_s}) {
        QTextLayout layout(word, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QCOMPARE(families(layout.glyphRuns().value(0)), broken);
        QVERIFY2(!shapingFaults(word, font).isEmpty(), qPrintable(word));
    }
}

// The face a language's window names is the one the system's fallback gives its script, so
// naming it changes no glyph; English and Odia name nothing more.
void Shaping::languageFaceIsTheSystemsOwn()
{
    const QFont plain = numerology::appFont();
    for (const numerology::Language& language : numerology::languages()) {
        const QString name = language.name;
        const QFont font = numerology::appFont(name);
        QCOMPARE(facesOf(name, font), facesOf(name, plain));
        const QStringList named = font.families();
        QCOMPARE(named.first(), plain.families().first());
        QCOMPARE(named.last(), plain.families().last());
        const bool ownFace = language.code != u"en"_s && language.code != u"or"_s;
        QCOMPARE(named.size(), plain.families().size() + (ownFace ? 1 : 0));
    }
}

// The icon font's package also installs it as WOFF and WOFF2, and Qt, keeping the copy listed
// last, unpacked the WOFF2 at every start: the app's font list keeps only the plain copy.
void Shaping::iconFontIsItsPlainCopy()
{
    const QString icons = u"Material Icons"_s;
    QVERIFY(QFontDatabase::families().contains(icons));
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("Material Icons"));
    FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* found = FcFontList(nullptr, pattern, fields);
    QStringList files;
    for (int i = 0; found && i < found->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(found->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.append(QString::fromUtf8(reinterpret_cast<const char*>(file)));
    }
    FcFontSetDestroy(found);
    FcObjectSetDestroy(fields);
    FcPatternDestroy(pattern);
    QVERIFY(!files.isEmpty());
    for (const QString& file : files)
        QVERIFY2(!file.endsWith(u".woff"_s) && !file.endsWith(u".woff2"_s), qPrintable(file));
    // The icons are there: the home icon's code point has its glyph.
    QVERIFY(QRawFont::fromFont(QFont(icons)).supportsCharacter(QChar(0xE88A)));
}

QTEST_MAIN(Shaping)
#include "tst_shaping.moc"
