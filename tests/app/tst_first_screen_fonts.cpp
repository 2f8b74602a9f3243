// The fonts a first screen uses are noted from its items, kept in a file anyone could change, and
// made ahead at the next start so that the screen then makes none of its own.

#include "app/first_screen_fonts.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

using namespace numerology;
using namespace Qt::StringLiterals;

namespace {

// Texts in one size given by the window: Latin, Devanagari with a middle dot (which the
// Devanagari face lacks, so Qt falls back for it), an empty field, and a closed popup's label.
const QByteArray scene = R"(
import QtQuick
import QtQuick.Controls
Window {
    property int size: 20
    Column {
        Text { text: "Reading"; font.pixelSize: size }
        Text { text: "अंक ज्योतिष · पठन 12"; font.pixelSize: size; font.bold: true }
        TextInput { font.pixelSize: size + 1 }
    }
    Popup { Text { text: "Closed"; font.pixelSize: size + 2 } }
}
)";

std::unique_ptr<QQuickWindow> makeScene(QQmlEngine& engine, int size)
{
    QQmlComponent component(&engine);
    component.setData(scene, QUrl(QStringLiteral("qrc:/scene.qml")));
    auto* window =
        qobject_cast<QQuickWindow*>(component.createWithInitialProperties({{"size", size}}));
    if (!window)
        qWarning() << component.errors();
    return std::unique_ptr<QQuickWindow>(window);
}

// The font matches Qt makes while the scene is built: each is a font engine not made before.
QStringList g_matches;

void countMatches(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QByteArrayView(context.category) == "qt.text.font.match" &&
        message.contains(QLatin1String("QFontDatabasePrivate::match")))
        g_matches.append(message);
}

QString sampleOf(const FirstScreenFonts& fonts, int pixelSize, bool bold = false)
{
    for (const FirstScreenFonts::Sample& s : fonts.samples()) {
        if (s.font.pixelSize() == pixelSize && s.font.bold() == bold)
            return s.text;
    }
    return QStringLiteral("(none)");
}

QByteArray line(const QString& font, const QString& families, const QString& text)
{
    return (font + u'\t' + families + u'\t' + text + u'\n').toUtf8();
}

const QString plainFont = QStringLiteral("Noto Sans,-1,14,5,400,0,0,0,0,0,0,0,0,0,0,1");

} // namespace

class TestFirstScreenFonts : public QObject
{
    Q_OBJECT

private slots:
    // The app's texts start from a type that names its faces.
    void initTestCase() { QGuiApplication::setFont(QFont(QStringLiteral("Noto Sans"))); }

    void notesEveryFontOfTheScreenByScript()
    {
        QQmlEngine engine;
        const auto window = makeScene(engine, 30);
        QVERIFY(window);
        const FirstScreenFonts fonts = FirstScreenFonts::collect(*window);
        QCOMPARE(fonts.samples().size(), 4);
        QCOMPARE(sampleOf(fonts, 30), QStringLiteral("Radegin"));
        // The empty field still needs its font; the closed popup's label is made with the screen.
        QCOMPARE(sampleOf(fonts, 31), QString());
        QCOMPARE(sampleOf(fonts, 32), QStringLiteral("Cdelos"));
        // The dot, digits and spaces follow the Devanagari letters, as in the text, so that they
        // are shaped with them.
        const QString devanagari = sampleOf(fonts, 30, true);
        QVERIFY2(devanagari.endsWith(QStringLiteral(" 12·")), qPrintable(devanagari));
        QCOMPARE(devanagari.size(), 13 + 4);
    }

    void theNotesComeBackFromTheirFileAsTheyWere()
    {
        QQmlEngine engine;
        const auto window = makeScene(engine, 30);
        QVERIFY(window);
        const FirstScreenFonts fonts = FirstScreenFonts::collect(*window);
        QCOMPARE(FirstScreenFonts::parse(fonts.serialize()).samples(), fonts.samples());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cache/first-screen-fonts-en.txt"));
        QVERIFY(fonts.save(path));
        QCOMPARE(FirstScreenFonts::load(path).samples(), fonts.samples());
        // The same notes are not written again: the file is the one written first.
        struct stat before = {}, after = {};
        QCOMPARE(stat(QFile::encodeName(path).constData(), &before), 0);
        QVERIFY(fonts.save(path));
        QCOMPARE(stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QVERIFY(!fonts.save(QString()));
    }

    void aChangedFileGivesOnlyWhatIsInBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("samples");
        const QByteArray head = "first-screen-fonts 1\n";
        const QString families = QStringLiteral("Noto Sans,Lohit Odia");
        const QByteArray good = line(plainFont, families, QStringLiteral("abc"));
        QTest::newRow("as written") << head + good << 1;
        QTest::newRow("nothing") << QByteArray() << 0;
        QTest::newRow("another version") << "first-screen-fonts 2\n" + good << 0;
        QTest::newRow("a field missing") << head + plainFont.toUtf8() + "\tNoto Sans\n" << 0;
        QTest::newRow("a field more") << head + good.chopped(1) + "\textra\n" << 0;
        QTest::newRow("not a font") << head + line(QStringLiteral("1,2,3"), families, {}) << 0;
        QTest::newRow("a size beyond any screen")
            << head + line(QString(plainFont).replace(u",-1,14,"_s, u",-1,100000,"_s), families, {})
            << 0;
        QTest::newRow("a point size beyond any screen")
            << head + line(QString(plainFont).replace(u",-1,14,"_s, u",500,-1,"_s), families, {})
            << 0;
        QTest::newRow("absurd weight, style, stretch and spacing")
            << head + line(u"Noto Sans,-1,14,5,99999,7,0,0,0,0,9,1,1e30,1e30,99999,1"_s, families,
                           QStringLiteral("abc"))
            << 1;
        QTest::newRow("no family") << head + line(plainFont, {}, QStringLiteral("abc")) << 0;
        QTest::newRow("nine families")
            << head + line(plainFont, QStringLiteral("a,b,c,d,e,f,g,h,i"), {}) << 0;
        QTest::newRow("a family name too long")
            << head + line(plainFont, QString(200, u'x'), {}) << 0;
        QTest::newRow("a sample too long")
            << head + line(plainFont, families, QString(1100, u'a')) << 0;
        QTest::newRow("bad lines around a good one")
            << head + "\n\xff\xfe\t\t\n" + good + line(QStringLiteral("1,2,3"), families, {}) << 1;
        QByteArray many = head;
        for (int i = 0; i < 200; ++i)
            many += good;
        QTest::newRow("more lines than a screen has") << many << FirstScreenFonts::maxSamples;
    }

    void aChangedFileGivesOnlyWhatIsInBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, samples);
        const FirstScreenFonts fonts = FirstScreenFonts::parse(bytes);
        QCOMPARE(fonts.samples().size(), samples);
        for (const FirstScreenFonts::Sample& s : fonts.samples())
            QVERIFY(s.font.pixelSize() > 0 && s.font.pixelSize() <= 256);
        // Whatever is kept can be laid out.
        QCOMPARE(fonts.warm([] { return true; }), samples);

        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QCOMPARE(FirstScreenFonts::load(file.fileName()).samples().size(), samples);
    }

    void aFileTooLargeIsNotRead()
    {
        QByteArray bytes = "first-screen-fonts 1\n" +
                           line(plainFont, QStringLiteral("Noto Sans"), QStringLiteral("abc"));
        bytes += QByteArray(FirstScreenFonts::maxFileBytes, '\n');
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QVERIFY(FirstScreenFonts::load(file.fileName()).isEmpty());
        QVERIFY(FirstScreenFonts::load(dir.filePath(QStringLiteral("missing.txt"))).isEmpty());
    }

    // A pipe put where the notes are kept would block a read until something wrote to it.
    void aPipeInPlaceOfTheFileHoldsNothingUp()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("first-screen-fonts-en.txt"));
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QVERIFY(FirstScreenFonts::load(path).isEmpty());
        const FirstScreenFonts fonts = FirstScreenFonts::parse(
            "first-screen-fonts 1\n" + line(plainFont, QStringLiteral("Noto Sans"), {}));
        QVERIFY(fonts.save(path));
        QCOMPARE(FirstScreenFonts::load(path).samples(), fonts.samples());
    }

    void warmingStopsWhenAskedTo()
    {
        QByteArray bytes = "first-screen-fonts 1\n";
        for (int i = 0; i < 5; ++i)
            bytes += line(plainFont, QStringLiteral("Noto Sans"), QStringLiteral("abc"));
        const FirstScreenFonts fonts = FirstScreenFonts::parse(bytes);
        int asked = 0;
        QCOMPARE(fonts.warm([&asked] { return ++asked <= 2; }), 2);
        QCOMPARE(asked, 3);
        QCOMPARE(fonts.warm([] { return true; }), 5);
    }

    // Sizes no other case uses, so that no font engine of theirs exists yet in this process.
    void aWarmedScreenMakesNoFontOfItsOwn()
    {
        QQmlEngine engine;
        // The notes of a screen in size 40, turned into those of the same screen in size 50.
        const auto noted = makeScene(engine, 40);
        QVERIFY(noted);
        QByteArray bytes = FirstScreenFonts::collect(*noted).serialize();
        bytes.replace(",-1,40,", ",-1,50,")
            .replace(",-1,41,", ",-1,51,")
            .replace(",-1,42,", ",-1,52,");
        const FirstScreenFonts fonts = FirstScreenFonts::parse(bytes);
        QCOMPARE(fonts.samples().size(), 4);

        QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler(countMatches);
        // Unwarmed, a screen in size 60 makes its fonts as it is built: the count sees them.
        g_matches.clear();
        const auto cold = makeScene(engine, 60);
        const qsizetype coldMatches = g_matches.size();
        // Warmed, the screen in size 50 finds every font made.
        fonts.warm([] { return true; });
        g_matches.clear();
        const auto warmed = makeScene(engine, 50);
        const QStringList warmedMatches = g_matches;
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("qt.text.font.match.debug=false"));

        QVERIFY(cold && warmed);
        QVERIFY(coldMatches > 0);
        QVERIFY2(warmedMatches.isEmpty(), qPrintable(warmedMatches.join(u'\n')));
    }
};

QTEST_MAIN(TestFirstScreenFonts)
#include "tst_first_screen_fonts.moc"
