// The app's translation catalog: the language on screen is read at start, the others when first
// chosen, all from the catalog chosen at start (a newer downloaded one over the built-in one).

#include "app/app_context.h"
#include "i18n/i18n.h"
#include "services/tavi_content.h"
#include "store/preferences.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace numerology;

namespace {

// The text a language should show while the built-in catalog is in force, found by parsing the
// whole file on each call, apart from any I18n. An unreadable catalog, an unknown language or a
// missing entry all fall back to the English text itself; only a file that cannot be opened gives
// an empty string.
QString builtinText(const QString& lang, const QString& text)
{
    QFile file(QLatin1String(tavi_content::builtinCatalog));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return readCatalog(std::string_view(bytes.constData(), std::size_t(bytes.size())))
        .value_or(Catalog())
        .value(lang)
        .value(text, text);
}

} // namespace

class TestAppCatalog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qunsetenv("APPDATA"); }

    // The built-in catalog is read in place; once its pages are given back it still reads as
    // the file it was built from.
    void builtinCatalogReadInPlaceAndGivenBack()
    {
        QFile source(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../assets/i18n.json"));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray expected = source.readAll();
        QCOMPARE(builtinCatalogBytes(), expected);
        releaseBuiltinCatalogPages();
        // `expected` holds its own copy of the source file, so giving the pages back cannot change
        // both sides of this comparison.
        QCOMPARE(builtinCatalogBytes(), expected);
        QCOMPARE(builtinText(QStringLiteral("hi"), QStringLiteral("Reading")),
                 readCatalogLanguage(
                     std::string_view(expected.constData(), std::size_t(expected.size())),
                     QStringLiteral("hi"))
                     ->value(QStringLiteral("Reading")));
    }

    void readOnDemandFromTheChosenCatalog_data()
    {
        QTest::addColumn<qint64>("version");
        QTest::addColumn<bool>("downloadedWins");
        // The version stored in the preferences decides: one above this build's number wins, while
        // a tie goes to the built-in catalog.
        QTest::newRow("newer download") << numerology::thisBuild + 1 << true;
        QTest::newRow("download of this build") << numerology::thisBuild << false;
    }
    void readOnDemandFromTheChosenCatalog()
    {
        QFETCH(qint64, version);
        QFETCH(bool, downloadedWins);
        QTemporaryDir dir;
        // Both variables are set before the preferences, the content folder or the context are
        // touched, so each row works in a fresh folder of its own.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        const QString prefsPath = dir.filePath(QStringLiteral("p.json"));
        {
            // These preferences are gone before AppContext opens the same path, so the context
            // starts from what reached the disk.
            Preferences prefs(prefsPath);
            prefs.setText(QLatin1String(I18n::langKey), QStringLiteral("hi"));
            prefs.setText(QLatin1String(tavi_content::versionsKey),
                          QStringLiteral(R"({"i18n.json": %1})").arg(version));
            QVERIFY(prefs.sync());
        }
        QVERIFY(QDir().mkpath(tavi_content::_dir()));
        QFile downloaded(tavi_content::_dir() + QStringLiteral("/i18n.json"));
        QVERIFY(downloaded.open(QIODevice::WriteOnly));
        // Only hi and ta are given, which leaves mr as the language the download lacks.
        downloaded.write(R"({"hi": {"Reading": "नया"}, "ta": {"Reading": "புதிய"}})");
        downloaded.close();

        AppContext context(prefsPath);
        I18n& i18n = context.i18n();
        QCOMPARE(i18n.appLang(), QStringLiteral("hi"));
        // Checked before the first setLang(), since choosing another language reads that one too.
        QCOMPARE(i18n.languagesRead(), QStringList{QStringLiteral("hi")});
        const auto expected = [&](const QString& lang, const QString& fresh) {
            return downloadedWins ? fresh : builtinText(lang, QStringLiteral("Reading"));
        };
        QCOMPARE(i18n.t(QStringLiteral("Reading")),
                 expected(QStringLiteral("hi"), QStringLiteral("नया")));
        i18n.setLang(QStringLiteral("ta"));
        QCOMPARE(i18n.t(QStringLiteral("Reading")),
                 expected(QStringLiteral("ta"), QStringLiteral("புதிய")));
        // A downloaded catalog stands for the whole catalog: a language it lacks stays English.
        i18n.setLang(QStringLiteral("mr"));
        QCOMPARE(i18n.t(QStringLiteral("Reading")),
                 expected(QStringLiteral("mr"), QStringLiteral("Reading")));
        // builtinText() falls back to English, so the mr comparison above would also pass if the
        // built-in catalog had no such entry. With the built-in catalog in force, this demands a
        // real translation.
        QVERIFY(downloadedWins || i18n.t(QStringLiteral("Reading")) != QStringLiteral("Reading"));
    }
};

QTEST_MAIN(TestAppCatalog)
#include "tst_app_catalog.moc"
