/*
 * Checks which catalog text the app uses: the downloaded i18n.json when the stored versions name a
 * newer build and the file is there, otherwise the one built in. Each case gets its own temporary
 * folder for preferences and content, so no case sees another's files. A second test saves the
 * versions and reads them back.
 */
#include "preferences.h"
#include "tavi_content.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace numerology;

namespace {

// Reads the catalog compiled into the program as a Qt resource, the expected result of every
// fallback case.
QString builtin()
{
    QFile f(QStringLiteral(":/assets/i18n.json"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestTaviContent : public QObject
{
    Q_OBJECT

private slots:
    void catalogSource_data()
    {
        QTest::addColumn<QString>("versions");
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<bool>("downloaded");
        QTest::newRow("nothing stored") << QString() << false << false;
        QTest::newRow("newer and present")
            << QStringLiteral(R"({"i18n.json": 429600})") << true << true;
        // An equal build number isn't newer, so the file is ignored although it exists.
        QTest::newRow("same as this build")
            << QStringLiteral(R"({"i18n.json": 429557})") << true << false;
        QTest::newRow("newer but missing")
            << QStringLiteral(R"({"i18n.json": 429600})") << false << false;
        // One value of the wrong type discards the whole record, even though the number for
        // i18n.json is good.
        QTest::newRow("malformed versions")
            << QStringLiteral(R"({"i18n.json": 429600, "x": "new"})") << true << false;
        // A bare number holds no entry for any file.
        QTest::newRow("versions not JSON") << QStringLiteral("429600") << true << false;
    }
    void catalogSource()
    {
        QFETCH(QString, versions);
        QFETCH(bool, fileThere);
        QFETCH(bool, downloaded);
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("p.json")));
        if (!versions.isNull())
            prefs.setText(QStringLiteral("tavi.content.versions"), versions);
        const QString content = dir.filePath(QStringLiteral("tavi_content"));
        const QByteArray text = R"({"hi": {"Reading": "नया"}})";
        if (fileThere) {
            QDir().mkpath(content);
            QFile f(content + QStringLiteral("/i18n.json"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text);
        }
        const QString result = taviContent(prefs, content);
        QCOMPARE(result, downloaded ? QString::fromUtf8(text) : builtin());
        // Without this, two failed reads would compare as equal empty texts and the fallback cases
        // would prove nothing.
        QVERIFY(!builtin().isEmpty());
    }

    void versionsRoundTrip()
    {
        QTemporaryDir dir;
        Preferences prefs(dir.filePath(QStringLiteral("p.json")));
        QVERIFY(tavi_content::_versions(prefs).empty());
        tavi_content::_saveVersions(
            prefs, {{QStringLiteral("i18n.json"), 429700}, {QStringLiteral("apps.json"), 1}});
        const auto v = tavi_content::_versions(prefs);
        QCOMPARE(v.size(), std::size_t(2));
        QCOMPARE(v.at(QStringLiteral("i18n.json")), 429700);
        QVERIFY(tavi_content::_dir().endsWith(QStringLiteral("/tavi_content")));
    }
};

QTEST_GUILESS_MAIN(TestTaviContent)
#include "tst_tavi_content.moc"
