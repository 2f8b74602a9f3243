/*
 * Checks a store of texts, integers and booleans kept in one JSON file, by writing through one
 * object and reading through another or straight from the file. Changes are held in memory and
 * written a little later; sync() or destruction writes them at once. The first object on a path
 * holds a lock and later ones can only read, so tests close an object in an inner scope before the
 * next one has to write. When the file was changed by someone else, a write merges both sides key
 * by key. The tests share one path, cleared before each of them.
 */
#include "store/preferences.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace numerology;

class TestPreferences : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // The prefs folder does not exist at first, so a test that starts without writeFile() also
    // relies on the store creating it.
    QString path() const { return m_dir.filePath(QStringLiteral("prefs/preferences.json")); }

    // Puts raw bytes in place without going through the store, both for damaged content and to act
    // as another program. The file is closed on return, so the bytes are there for the next
    // reader.
    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("prefs")));
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the file of the one before. A file that is already absent is fine.
    void init() { QFile::remove(path()); }

    void valuesSurviveARestart()
    {
        {
            Preferences p(path());
            // Outer spaces, quotes and a non-Latin script must come back unchanged, neither
            // trimmed nor left escaped.
            p.setText(QStringLiteral("name"), QStringLiteral("  आशा \"x\"  "));
            p.setInteger(QStringLiteral("year"), 2031);
            p.setBoolean(QStringLiteral("flag"), true);
            QVERIFY(p.sync());
        }
        Preferences p(path());
        QCOMPARE(p.text(QStringLiteral("name")).value(), QStringLiteral("  आशा \"x\"  "));
        QCOMPARE(p.integer(QStringLiteral("year")).value(), 2031);
        QCOMPARE(p.boolean(QStringLiteral("flag")).value(), true);
        // a value is only found under its own type
        QVERIFY(!p.text(QStringLiteral("year")));
        QVERIFY(!p.integer(QStringLiteral("name")));
        QVERIFY(!p.text(QStringLiteral("absent")));
    }

    void burstIsOneWriteAndTheLastValueStays()
    {
        Preferences p(path());
        for (int i = 0; i < 500; ++i)
            p.setText(QStringLiteral("k"), QString::number(i));
        QVERIFY(p.hasPendingWrite());
        // The loop never returns to the event loop, so the delayed write cannot have run yet, even
        // after 500 changes.
        QVERIFY(!QFile::exists(path()));
        // QTRY_VERIFY runs the event loop while it waits, which lets the delayed write happen.
        QTRY_VERIFY(!p.hasPendingWrite());
        // The first object is still alive and holds the lock, so this one is read-only, which is
        // enough to read the last value.
        Preferences again(path());
        QCOMPARE(again.text(QStringLiteral("k")).value(), QStringLiteral("499"));
    }

    void pendingWriteIsFlushedOnDestruction()
    {
        {
            // There is no sync() and no event loop here, so only the destructor can write the
            // value.
            Preferences p(path());
            p.setText(QStringLiteral("k"), QStringLiteral("v"));
        }
        QCOMPARE(Preferences(path()).text(QStringLiteral("k")).value(), QStringLiteral("v"));
    }

    void removeDeletesTheKey()
    {
        {
            Preferences p(path());
            p.setText(QStringLiteral("a"), QStringLiteral("1"));
            p.setText(QStringLiteral("b"), QStringLiteral("2"));
            // Both keys were set and one removed before anything was written, so a single write
            // has to reflect all three steps.
            p.remove(QStringLiteral("a"));
        }
        Preferences p(path());
        QVERIFY(!p.contains(QStringLiteral("a")));
        QVERIFY(p.contains(QStringLiteral("b")));
    }

    void damagedFileGivesAnEmptyStore_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        // The value of "a" is complete here, yet it must not be kept: a damaged file counts as a
        // whole, not up to the fault.
        QTest::newRow("truncated") << QByteArray("{\"a\": \"one\", \"b\": \"tw");
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe garbage \x01", 14);
        QTest::newRow("array") << QByteArray("[1, 2, 3]");
        // The byte c3 opens a two-byte character, but 28 cannot continue one.
        QTest::newRow("invalid UTF-8 in a string") << QByteArray("{\"a\": \"\xc3\x28\"}");
    }
    void damagedFileGivesAnEmptyStore()
    {
        QFETCH(QByteArray, bytes);
        writeFile(bytes);
        Preferences p(path());
        QVERIFY(!p.contains(QStringLiteral("a")));
        // and it can be written again
        p.setText(QStringLiteral("a"), QStringLiteral("fresh"));
        QVERIFY(p.sync());
        QCOMPARE(Preferences(path()).text(QStringLiteral("a")).value(), QStringLiteral("fresh"));
    }

    // The file is read in one pass without building a document; whatever it holds, the values
    // are those of the general JSON reader.
    void readsAsTheGeneralReader_data()
    {
        // No expected values are listed, because the test works them out with the general reader.
        // It looks up only a, b, c and a key that begins with a quote, so a new row should use
        // those.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("as written") << QByteArray("{\"a\":\"x\",\"b\":12,\"c\":true}");
        QTest::newRow("spaced out") << QByteArray(" {\n\t\"a\" : \"x\" ,\r\n \"c\":false } \n");
        QTest::newRow("escapes") << QByteArray(
            "{\"a\":\"q\\\"b\\\\s\\/n\\nt\\tr\\rf\\fb\\b\",\"b\":-7}");
        // The second and third escapes are a surrogate pair and must join into one code point.
        QTest::newRow("escaped code points") << QByteArray("{\"a\":\"\\u0905\\ud83d\\ude00\"}");
        QTest::newRow("another script") << QByteArray("{\"a\":\"आशा\",\"b\":0}");
        // The last value of b is null, which is not a kept type, so b must be absent and not fall
        // back to 1.
        QTest::newRow("key twice, last stays")
            << QByteArray("{\"a\":\"x\",\"a\":\"y\",\"b\":1,\"b\":null}");
        QTest::newRow("escaped key") << QByteArray("{\"\\u0061\":\"x\",\"\\\"c\":true}");
        QTest::newRow("empty") << QByteArray("{}");
        // The first number is the largest signed 64-bit integer. 1e3 is whole in value but a
        // floating-point number to the general reader, so c is not kept.
        QTest::newRow("large and odd numbers")
            << QByteArray("{\"a\":9223372036854775807,\"b\":-1234567890123456789,\"c\":1e3}");
        QTest::newRow("leading zero") << QByteArray("{\"a\":01}");
        QTest::newRow("minus alone") << QByteArray("{\"a\":-}");
        QTest::newRow("control character") << QByteArray("{\"a\":\"x\x01y\"}");
        // An overlong form of the slash: two bytes for a character that fits in one, which UTF-8
        // forbids.
        QTest::newRow("overlong UTF-8") << QByteArray("{\"a\":\"\xc0\xaf\"}");
        QTest::newRow("surrogate in UTF-8") << QByteArray("{\"a\":\"\xed\xa0\x80\"}");
        // The general reader skips a leading byte order mark, so "a" must be found here.
        QTest::newRow("byte order mark") << QByteArray("\xef\xbb\xbf{\"a\":\"x\"}");
        QTest::newRow("trailing text") << QByteArray("{\"a\":\"x\"} x");
        QTest::newRow("missing comma") << QByteArray("{\"a\":\"x\" \"b\":1}");
        QTest::newRow("trailing comma") << QByteArray("{\"a\":\"x\",}");
        QTest::newRow("bad escape") << QByteArray("{\"a\":\"\\x\"}");
        // The inner b must not surface as a key of the top level.
        QTest::newRow("nested") << QByteArray("{\"a\":{\"b\":1},\"c\":[true]}");
        // The longest text is unescaped over the file's own buffer; the others are copied first.
        const QByteArray longText = QByteArray(R"([{\"name\":\"A\\B\n\"}])").repeated(50);
        // Unescaping shortens each repeat from 23 bytes to 17, so the long text goes from 1150 to
        // 850. Working over the buffer must not disturb the short texts that follow.
        QTest::newRow("longest text first")
            << QByteArray("{\"a\":\"" + longText + "\",\"b\":\"s\\\"t\",\"\\\"c\":\"x\\ty\"}");
        QTest::newRow("longest text last")
            << QByteArray("{\"b\":\"s\\\"t\",\"c\":7,\"a\":\"" + longText + "\"}");
        QTest::newRow("longest text in the middle, spaced")
            << QByteArray("{ \"c\" : \"q\\/r\" ,\n \"a\" : \"" + longText + "\" , \"b\":\"\" }");
        QTest::newRow("two texts of one length")
            << QByteArray("{\"a\":\"" + longText + "\",\"b\":\"" + longText + "\"}");
        // The last value still wins when the earlier one was the longest: "a" ends up as a single
        // s and a backslash.
        QTest::newRow("longest text given twice")
            << QByteArray("{\"a\":\"" + longText + "\",\"b\":\"short\",\"a\":\"s\\\\\"}");
        // An empty object is valid JSON, so only c is skipped; the long text and b, which
        // unescapes to A, must both be there.
        QTest::newRow("longest text, then a fault")
            << QByteArray("{\"a\":\"" + longText + "\",\"b\":\"\\u0041\",\"c\":{}}");
    }
    void readsAsTheGeneralReader()
    {
        QFETCH(QByteArray, bytes);
        writeFile(bytes);
        Preferences p(path());
        // The last argument turns exceptions off, so bad input gives a discarded value. That is
        // not an object, and the lookup below then finds none of the keys.
        const auto doc = nlohmann::json::parse(bytes.toStdString(), nullptr, false);
        for (const char* key : {"a", "b", "c", "\"c"}) {
            const QString k = QString::fromUtf8(key);
            const auto it = doc.is_object() ? doc.find(key) : doc.end();
            // Fractions, null, lists and objects count as unknown, so contains() must be false for
            // them even in a valid file.
            const bool known = it != doc.end() && !doc.is_discarded() &&
                               (it->is_string() || it->is_boolean() || it->is_number_integer());
            QCOMPARE(p.contains(k), known);
            if (!known)
                continue;
            if (it->is_string())
                QCOMPARE(p.text(k).value(), QString::fromStdString(it->get<std::string>()));
            else if (it->is_boolean())
                QCOMPARE(p.boolean(k).value(), it->get<bool>());
            else
                QCOMPARE(p.integer(k).value(), qint64(it->get<std::int64_t>()));
        }
    }

    void unknownValueTypesAreSkipped()
    {
        writeFile(R"({"a": 1.5, "b": [1], "c": "ok", "d": null})");
        Preferences p(path());
        QVERIFY(!p.contains(QStringLiteral("a")));
        QVERIFY(!p.contains(QStringLiteral("b")));
        QVERIFY(!p.contains(QStringLiteral("d")));
        // c stands after two skipped values and before a third, so skipping must go on to the next
        // key.
        QCOMPARE(p.text(QStringLiteral("c")).value(), QStringLiteral("ok"));
    }

    void writeLeavesNoTemporaryFiles()
    {
        const QDir folder(m_dir.filePath(QStringLiteral("prefs")));
        {
            Preferences p(path());
            p.setText(QStringLiteral("a"), QStringLiteral("1"));
            QVERIFY(p.sync());
            // the lock says who may write, for as long as the holder lives
            QCOMPARE(folder.entryList(QDir::Files),
                     (QStringList{QStringLiteral("preferences.json"),
                                  QStringLiteral("preferences.json.lock")}));
        }
        // The lock file goes away with its holder, and the data file stays.
        QCOMPARE(folder.entryList(QDir::Files), QStringList{QStringLiteral("preferences.json")});
    }

    void onlyTheHolderWrites()
    {
        writeFile(R"({"a":"before"})");
        // Held by pointer so that the lock can be given up in the middle of the test.
        auto holder = std::make_unique<Preferences>(path());
        QVERIFY(!holder->readOnly());
        {
            Preferences other(path());
            QVERIFY(other.readOnly());
            QCOMPARE(other.text(QStringLiteral("a")).value(), QStringLiteral("before"));
            other.setText(QStringLiteral("a"), QStringLiteral("from the other"));
            // kept in memory, never written, not even as it closes
            QCOMPARE(other.text(QStringLiteral("a")).value(), QStringLiteral("from the other"));
            QVERIFY(!other.sync());
        }
        // Read directly, since the bytes on disk are in question and not what some store makes of
        // them.
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray(R"({"a":"before"})"));
        holder.reset();
        Preferences next(path());
        QVERIFY(!next.readOnly());
    }

    void fileReplacedBehindItsBack_data()
    {
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<QByteArray>("expected");
        // This side starts from {"a":"1","b":"2","c":"3"}, then sets b to "mine" and removes c.
        QTest::newRow("their new key stays")
            << QByteArray(R"({"a":"1","b":"2","c":"3","d":"theirs"})")
            << QByteArray(R"({"a":"1","b":"mine","d":"theirs"})");
        QTest::newRow("their change of an untouched key stays")
            << QByteArray(R"({"a":"theirs","b":"2","c":"3"})")
            << QByteArray(R"({"a":"theirs","b":"mine"})");
        QTest::newRow("their removal of an untouched key stays")
            << QByteArray(R"({"b":"2","c":"3"})") << QByteArray(R"({"b":"mine"})");
        // Both of our changes win: b was set, and c was removed although the other side gave it a
        // new value.
        QTest::newRow("our change of the same key wins")
            << QByteArray(R"({"a":"1","b":"theirs","c":"theirs"})")
            << QByteArray(R"({"a":"1","b":"mine"})");
        QTest::newRow("damaged file: ours is kept whole")
            << QByteArray(R"({"a":"1","b":)") << QByteArray(R"({"a":"1","b":"mine"})");
        QTest::newRow("file gone: ours is kept whole")
            << QByteArray() << QByteArray(R"({"a":"1","b":"mine"})");
    }
    void fileReplacedBehindItsBack()
    {
        QFETCH(QByteArray, theirs);
        QFETCH(QByteArray, expected);
        writeFile(R"({"a":"1","b":"2","c":"3"})");
        // Loads the starting values before the file is replaced. A later write can then compare
        // three states: what was loaded, what this side changed and what is on disk now.
        Preferences p(path());
        if (theirs.isEmpty())
            QVERIFY(QFile::remove(path()));
        else
            writeFile(theirs);
        p.setText(QStringLiteral("b"), QStringLiteral("mine"));
        p.remove(QStringLiteral("c"));
        QVERIFY(p.sync());
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte, so the order of the keys and the absence of spaces count too.
        QCOMPARE(file.readAll(), expected);
        // and what it holds in memory is what it wrote
        const QJsonObject written = QJsonDocument::fromJson(expected).object();
        // An absent key gives "(none)" on both sides, so a removal is compared like a value. The
        // key d is checked only in the file.
        for (const QString& key : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
            QCOMPARE(p.text(key).value_or(QStringLiteral("(none)")),
                     written.value(key).toString(QStringLiteral("(none)")));
    }

    void mergerCombinesItsKey()
    {
        writeFile(R"({"list":"x"})");
        Preferences p(path());
        QList<std::optional<QString>> seen;
        // The merger receives the text on disk, or nothing if the key is absent there, and its
        // result becomes the value both in memory and in the file.
        p.setMerger(QStringLiteral("list"), [&](const std::optional<QString>& onDisk) {
            seen.append(onDisk);
            return onDisk.value_or(QString()) + QStringLiteral("+mine");
        });
        p.setText(QStringLiteral("list"), QStringLiteral("x+mine"));
        QVERIFY(p.sync());
        QVERIFY(seen.isEmpty()); // nothing changed behind its back: no merge
        writeFile(R"({"list":"x+theirs"})");
        // Only another key is changed here, yet the merger must still run for "list", because the
        // file holds "x+theirs" where this side last wrote "x+mine".
        p.setText(QStringLiteral("other"), QStringLiteral("1"));
        QVERIFY(p.sync());
        QCOMPARE(seen, (QList<std::optional<QString>>{QStringLiteral("x+theirs")}));
        QCOMPARE(p.text(QStringLiteral("list")).value(), QStringLiteral("x+theirs+mine"));
        writeFile(R"({})");
        p.setText(QStringLiteral("other"), QStringLiteral("2"));
        QVERIFY(p.sync());
        // With the key gone from the file the merger is still called, this time with no value.
        QCOMPARE(seen.last(), std::optional<QString>());
    }

    void unwritableFolderIsNotFatal()
    {
        // Folders cannot be created under /proc, whatever rights the test runs with, so the write
        // has to fail.
        Preferences p(QStringLiteral("/proc/no-such-dir/preferences.json"));
        p.setText(QStringLiteral("a"), QStringLiteral("1"));
        QVERIFY(!p.sync());
        QCOMPARE(p.text(QStringLiteral("a")).value(), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
