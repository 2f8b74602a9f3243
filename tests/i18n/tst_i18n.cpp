/*
 * Drives I18n and its catalog readers through start-up, lookup, language changes and damaged
 * input. initI18n takes the preferences and either the whole catalog text or a function that
 * returns its bytes; after it, setLang picks a language and t looks texts up, giving the key
 * itself when there is no translation. The reader tests hold readCatalog, readCatalogDocument,
 * readCatalogLanguage and builtinLanguageSpan to the same answers. Each test run gets a fresh
 * preferences file from init and cleanup, so a language saved by one does not reach the next.
 */
#include "i18n/i18n.h"
#include "store/preferences.h"

#include <QResource>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace numerology;
using namespace Qt::Literals::StringLiterals;

namespace {

// The sample holds one of each special case: a number in place of a text, a language with a single
// entry, and xx, a code that is not in the language table.
const QString catalog =
    QStringLiteral(R"({"hi": {"Reading": "विश्लेषण", "Year {n}": "वर्ष {n}", "Count": 5},)"
                   R"( "doi": {"Reading": "पढ़ाई"}, "xx": {"Reading": "??"}})");

} // namespace

class TestI18n : public QObject
{
    Q_OBJECT

private:
    // Declared before m_prefs and so destroyed after it, which keeps the directory in place while
    // the preferences still exist.
    QTemporaryDir m_dir;
    std::unique_ptr<Preferences> m_prefs;

private slots:
    // Each test starts from objects of its own; the previous ones go first, newest first,
    // so the preferences file is free for the next test's preferences to hold.
    void cleanup() { m_prefs.reset(); }
    void init()
    {
        // Runs before the new object is made; a file left by the previous test would otherwise
        // bring its saved app_lang along.
        QFile::remove(m_dir.filePath(QStringLiteral("p.json")));
        m_prefs = std::make_unique<Preferences>(m_dir.filePath(QStringLiteral("p.json")));
    }

    void languageTable()
    {
        // A new language changes this count, and its place in the table matters, since the first
        // and last codes are pinned too.
        QCOMPARE(languages().size(), std::size_t(17));
        QCOMPARE(languages().front().code, QStringLiteral("en"));
        QCOMPARE(languages().back().code, QStringLiteral("doi"));
        QCOMPARE(langName(QStringLiteral("ta")), QStringLiteral("தமிழ்"));
        QCOMPARE(langShort(QStringLiteral("or")), QStringLiteral("ଓଡ଼ି"));
        QVERIFY(isValidLang(QStringLiteral("kok")));
        QVERIFY(!isValidLang(QStringLiteral("fr")));
        QVERIFY(!isValidLang(QString()));
    }

    void lookup()
    {
        I18n i18n;
        i18n.initI18n(m_prefs.get(), catalog);
        QCOMPARE(i18n.t(QStringLiteral("Reading")), QStringLiteral("Reading"));
        i18n.setLang(QStringLiteral("hi"));
        QCOMPARE(i18n.t(QStringLiteral("Reading")), QStringLiteral("विश्लेषण"));
        // The placeholder comes back as written: t translates the pattern and does not fill in
        // {n}.
        QCOMPARE(i18n.t(QStringLiteral("Year {n}")), QStringLiteral("वर्ष {n}"));
        QCOMPARE(i18n.t(QStringLiteral("Count")), QStringLiteral("5"));
        QCOMPARE(i18n.t(QStringLiteral("Not in the catalog")),
                 QStringLiteral("Not in the catalog"));
        QCOMPARE(i18n.t(QString()), QString());
        // a language without a catalog member falls back to English
        i18n.setLang(QStringLiteral("ta"));
        QCOMPARE(i18n.t(QStringLiteral("Reading")), QStringLiteral("Reading"));
        // members for codes outside the table are loaded but never used
        QVERIFY(i18n.catalogHas(QStringLiteral("xx"), QStringLiteral("Reading")));
        // Tamil was current until here, so the result en shows that an unknown code selects
        // English and does not keep the current language.
        i18n.setLang(QStringLiteral("xx"));
        QCOMPARE(i18n.appLang(), QStringLiteral("en"));
    }

    void setLangStoresAndNotifies()
    {
        I18n i18n;
        i18n.initI18n(m_prefs.get(), catalog);
        // The spy is attached after initI18n, so it counts only the changes made by setLang: hi
        // once, the repeat not at all, then the fall to en.
        QSignalSpy spy(&i18n, &I18n::appLangChanged);
        i18n.setLang(QStringLiteral("hi"));
        i18n.setLang(QStringLiteral("hi"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(m_prefs->text(QStringLiteral("app_lang")).value(), QStringLiteral("hi"));
        i18n.setLang(QStringLiteral("xx"));
        QCOMPARE(i18n.appLang(), QStringLiteral("en"));
        QCOMPARE(m_prefs->text(QStringLiteral("app_lang")).value(), QStringLiteral("en"));
        QCOMPARE(spy.count(), 2);
    }

    // The process-wide translations outlive the preferences they were given: a language chosen
    // after those are gone holds for the run and writes to nothing that no longer exists.
    void preferencesGoneFirst()
    {
        const QString path = m_dir.filePath(QStringLiteral("gone.json"));
        auto prefs = std::make_unique<Preferences>(path);
        I18n i18n;
        i18n.initI18n(prefs.get(), catalog);
        i18n.setLang(QStringLiteral("hi"));
        // Writes hi to disk while the object still exists; the last check reads the file again.
        QVERIFY(prefs->sync());
        prefs.reset();
        i18n.setLang(QStringLiteral("doi"));
        QCOMPARE(i18n.appLang(), QStringLiteral("doi"));
        QCOMPARE(i18n.t(QStringLiteral("Reading")), QStringLiteral("पढ़ाई"));
        // A new object reads the file from disk: doi, chosen after the reset, must not have been
        // saved.
        const Preferences again(path);
        QCOMPARE(again.text(QStringLiteral("app_lang")).value_or(QString()), QStringLiteral("hi"));
    }

    void savedLanguageAtStart_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Dogri") << QStringLiteral("doi") << QStringLiteral("doi");
        QTest::newRow("unknown code") << QStringLiteral("fr") << QStringLiteral("en");
        QTest::newRow("empty") << QString() << QStringLiteral("en");
    }
    void savedLanguageAtStart()
    {
        QFETCH(QString, saved);
        QFETCH(QString, expected);
        m_prefs->setText(QStringLiteral("app_lang"), saved);
        I18n i18n;
        i18n.initI18n(m_prefs.get(), catalog);
        QCOMPARE(i18n.appLang(), expected);
    }

    void damagedCatalogMeansEnglish_data()
    {
        QTest::addColumn<QString>("document");
        QTest::newRow("no text") << QString();
        QTest::newRow("invalid JSON") << QStringLiteral(R"({"hi": {"Reading": )");
        QTest::newRow("top level array") << QStringLiteral(R"([{"hi": {}}])");
        // One bad member discards the whole catalog, so even the well-formed Hindi text must not
        // be served.
        QTest::newRow("a member that is a string")
            << QStringLiteral(R"({"hi": {"Reading": "विश्लेषण"}, "mr": "वाचन"})");
    }
    void damagedCatalogMeansEnglish()
    {
        QFETCH(QString, document);
        I18n whole;
        whole.initI18n(m_prefs.get(), document);
        I18n onDemand;
        // The lambda keeps its own copy of the bytes, so it can be called at any later time, as
        // when setLang first needs a language.
        onDemand.initI18n(m_prefs.get(), [bytes = document.toUtf8()] { return bytes; });
        for (I18n* i18n : {&whole, &onDemand}) {
            i18n->setLang(QStringLiteral("hi"));
            QCOMPARE(i18n->t(QStringLiteral("Reading")), QStringLiteral("Reading"));
            QVERIFY(i18n->catalogLanguages().isEmpty());
        }
    }

    // Only the language on screen is read at start; every other one is read once, when first
    // needed, and gives exactly the texts of a whole read.
    void languagesReadOnDemand_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("readAtStart");
        QTest::newRow("English") << QStringLiteral("en") << QStringList{};
        QTest::newRow("Hindi") << QStringLiteral("hi") << QStringList{QStringLiteral("hi")};
        QTest::newRow("Dogri") << QStringLiteral("doi") << QStringList{QStringLiteral("doi")};
    }
    void languagesReadOnDemand()
    {
        QFETCH(QString, saved);
        QFETCH(QStringList, readAtStart);
        QFile file(QStringLiteral(":/assets/i18n.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const Catalog all =
            readCatalog(std::string_view(bytes.constData(), std::size_t(bytes.size()))).value();
        I18n whole;
        // Null preferences are allowed: whole then has no saved language to start from.
        whole.initI18n(nullptr, QString::fromUtf8(bytes));

        m_prefs->setText(QStringLiteral("app_lang"), saved);
        int reads = 0;
        I18n onDemand;
        // The lambda refers to reads and bytes, which are declared earlier and so outlive
        // onDemand.
        onDemand.initI18n(m_prefs.get(), [&] {
            ++reads;
            return bytes;
        });
        QCOMPARE(onDemand.appLang(), saved);
        QCOMPARE(onDemand.languagesRead(), readAtStart);
        QCOMPARE(reads, readAtStart.size());

        for (const Language& l : languages()) {
            whole.setLang(l.code);
            onDemand.setLang(l.code);
            QVERIFY(onDemand.languagesRead().contains(l.code) || l.code == QStringLiteral("en"));
            const QHash<QString, QString> texts = all.value(l.code);
            QVERIFY(l.code == QStringLiteral("en") || !texts.isEmpty());
            for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
                if (onDemand.t(it.key()) != whole.t(it.key()))
                    QFAIL(qPrintable(l.code + QStringLiteral(": ") + it.key()));
            }
        }
        // Each language was read once, and a language read before is not read again.
        QCOMPARE(reads, int(languages().size()) - 1);
        onDemand.setLang(saved);
        QVERIFY(onDemand.catalogHas(QStringLiteral("ta"), all.value(u"ta"_s).cbegin().key()));
        // 17 languages without English make 16 reads, counting the one at start; going back to the
        // saved language and asking about ta add none.
        QCOMPARE(reads, int(languages().size()) - 1);
        QStringList wholeLanguages = whole.catalogLanguages();
        QStringList onDemandLanguages = onDemand.catalogLanguages();
        // Sorted first because the order of the two lists is not part of the promise.
        wholeLanguages.sort();
        onDemandLanguages.sort();
        QCOMPARE(onDemandLanguages, wholeLanguages);
    }

    // The streaming reader must give what the document reader gives, shape by shape.
    void readersAgree_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("hiReading"); // the hi translation of "Reading", if any
        // An empty hi stands for no Hindi "Reading" at all, since value() gives an empty text for
        // a missing key.
        const auto row = [](const char* name, const char* doc, bool valid, const char* hi) {
            QTest::newRow(name) << QByteArray(doc) << valid << QString::fromUtf8(hi);
        };
        row("usual", "{\"hi\": {\"Reading\": \"a\"}, \"ta\": {}}", true, "a");
        // Numbers are rewritten, not copied: 1.5e3 comes out as 1500.0.
        row("numbers and truth as JSON", "{\"hi\": {\"Reading\": 1.5e3, \"B\": true}}", true,
            "1500.0");
        row("later text wins", "{\"hi\": {\"Reading\": \"a\", \"Reading\": \"b\"}}", true, "b");
        row("later null removes", "{\"hi\": {\"Reading\": \"a\", \"Reading\": null}}", true, "");
        // The second hi object replaces the first as a whole; they are not merged, so Reading is
        // gone.
        row("language named twice", "{\"hi\": {\"Reading\": \"a\"}, \"hi\": {\"X\": \"y\"}}", true,
            "");
        // An earlier member of the wrong type does no harm once a later one of the same name
        // replaces it.
        row("bad language replaced later", "{\"hi\": 7, \"hi\": {\"Reading\": \"c\"}}", true, "c");
        row("nested value kept as JSON", "{\"hi\": {\"Reading\": [1, {\"a\": 2}]}}", true,
            "[1,{\"a\":2}]");
        row("language not an object", "{\"hi\": [\"Reading\"]}", false, "");
        row("not an object", "[{\"hi\": {}}]", false, "");
        row("cut short", "{\"hi\": {\"Reading\": \"a\"", false, "");
        row("nested then broken", "{\"hi\": {\"Reading\": [1]}, ", false, "");
        row("empty", "", false, "");
        row("other language nested", "{\"ta\": {\"X\": [1]}, \"hi\": {\"Reading\": \"a\"}}", true,
            "a");
        row("other language not an object", "{\"ta\": 5, \"hi\": {\"Reading\": \"a\"}}", false, "");
        row("other language broken", "{\"hi\": {\"Reading\": \"a\"}, \"ta\": {\"X\": }}", false,
            "");
        row("other language numbers", "{\"ta\": {\"X\": 1, \"Y\": null, \"Z\": false}}", true, "");
        row("spaced out, escaped texts",
            " { \"ta\" : { \"X\" : \"\\\"q\\\"\" } ,\n \"hi\" : { \"Reading\" : \"a\\nb\" } } ",
            true, "a\nb");
        row("escaped language name", "{\"\\u0068i\": {\"Reading\": \"u\"}}", true, "u");
        row("text after the catalog", "{\"hi\": {\"Reading\": \"a\"}} x", false, "");
    }
    void readersAgree()
    {
        QFETCH(QByteArray, document);
        QFETCH(bool, valid);
        QFETCH(QString, hiReading);
        const std::string_view text(document.constData(), std::size_t(document.size()));
        const std::optional<Catalog> fast = readCatalog(text);
        // Comparing the optionals covers failure too: both readers must reject a text, or both
        // accept it with equal contents.
        QCOMPARE(fast == readCatalogDocument(text), true);
        QCOMPARE(fast.has_value(), valid);
        if (valid)
            QCOMPARE(fast->value(QStringLiteral("hi")).value(QStringLiteral("Reading")), hiReading);
        // Reading one language gives that language of the whole read, whatever the others hold.
        for (const QString& lang : {u"hi"_s, u"ta"_s, u"xx"_s}) {
            const auto one = readCatalogLanguage(text, lang);
            // Validity belongs to the whole document: damage in ta makes the read of hi fail,
            // while a language that is merely absent, such as xx, gives an empty result.
            QCOMPARE(one.has_value(), valid);
            if (valid)
                QCOMPARE(*one, fast->value(lang));
        }
    }

    // The built-in catalog read in place is read where the build found each language; that must
    // give what walking the same text finds, and no other text may be taken for it.
    void builtinCatalogReadWhereTheBuildFoundEachLanguage()
    {
        const QResource resource{QString::fromLatin1(builtinCatalogResource)};
        // data() gives the bytes as stored, so the text can be read in place only when the
        // resource is not compressed.
        QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);
        const std::string_view inPlace(reinterpret_cast<const char*>(resource.data()),
                                       std::size_t(resource.size()));
        // The same text at another address. It must not be taken for the built-in catalog, so it
        // serves as the plain reading to compare with.
        const std::string copied(inPlace);
        QStringList codes{u"xx"_s};
        for (const Language& language : languages())
            codes.append(language.code);
        for (const QString& code : codes) {
            const std::string lang = code.toStdString();
            // Two levels of optional: the outer one says whether the text is the built-in catalog,
            // the inner one whether that language has a member in it.
            const auto span = builtinLanguageSpan(inPlace, lang);
            QVERIFY2(span.has_value(), qPrintable(code));
            QVERIFY(!builtinLanguageSpan(copied, lang));
            const auto read = readCatalogLanguage(inPlace, code);
            QVERIFY(read.has_value());
            QCOMPARE(*read, *readCatalogLanguage(copied, code));
            // Every language but English, whose texts are the keys, has its own member.
            QCOMPARE(span->has_value(), code != u"en"_s && code != u"xx"_s);
            QCOMPARE(read->isEmpty(), !span->has_value());
        }
    }

    void translatorAnswersQmlLookups()
    {
        I18n i18n;
        i18n.initI18n(m_prefs.get(), catalog);
        // One translator serves the whole test: its answers follow the current language of i18n
        // with no rebuild.
        CatalogTranslator translator(i18n);
        // Qt takes a null string from translate() as no translation and shows the source text,
        // which is already the English one.
        QCOMPARE(translator.translate("HomeShell", "Reading", nullptr, -1), QString());
        i18n.setLang(QStringLiteral("hi"));
        QCOMPARE(translator.translate("HomeShell", "Reading", nullptr, -1),
                 QStringLiteral("विश्लेषण"));
        // A context with no special meaning is ignored, and the key alone decides.
        QCOMPARE(translator.translate("Other", "Reading", nullptr, -1), QStringLiteral("विश्लेषण"));
        QCOMPARE(translator.translate("HomeShell", "Unknown", nullptr, -1), QString());
        // The toolkit's own texts stay English, even where the catalog knows the words.
        QCOMPARE(translator.translate("QPlatformTheme", "Reading", nullptr, -1), QString());
        QCOMPARE(translator.translate("QQuickPlatformDialog", "Reading", nullptr, -1), QString());
        // The family's own words answer the "rt" context, in the current language.
        QVERIFY(i18n.rt(QStringLiteral("Connect")) != QStringLiteral("Connect"));
        // The check above makes sure that the word really has a translation; otherwise both sides
        // could be plain "Connect".
        QCOMPARE(translator.translate("rt", "Connect", nullptr, -1),
                 i18n.rt(QStringLiteral("Connect")));
    }

    void bundledCatalogHasEveryLanguage()
    {
        QFile file(QStringLiteral(":/assets/i18n.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        I18n i18n;
        i18n.initI18n(m_prefs.get(), QString::fromUtf8(file.readAll()));
        for (const Language& l : languages()) {
            if (l.code != QStringLiteral("en"))
                QVERIFY2(i18n.catalogLanguages().contains(l.code), qPrintable(l.code));
        }
    }
};

// Creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestI18n)
#include "tst_i18n.moc"
