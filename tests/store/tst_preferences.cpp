#include "preferences.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace numerology;

class TestPreferences : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("prefs/preferences.json")); }

    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(m_dir.filePath(QStringLiteral("prefs")));
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void init() { QFile::remove(path()); }

    void valuesSurviveARestart()
    {
        {
            Preferences p(path());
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
        QVERIFY(!QFile::exists(path()));
        QTRY_VERIFY(!p.hasPendingWrite());
        Preferences again(path());
        QCOMPARE(again.text(QStringLiteral("k")).value(), QStringLiteral("499"));
    }

    void pendingWriteIsFlushedOnDestruction()
    {
        {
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
        QTest::newRow("truncated") << QByteArray("{\"a\": \"one\", \"b\": \"tw");
        QTest::newRow("garbage") << QByteArray("\x00\xff\xfe garbage \x01", 14);
        QTest::newRow("array") << QByteArray("[1, 2, 3]");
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

    void unknownValueTypesAreSkipped()
    {
        writeFile(R"({"a": 1.5, "b": [1], "c": "ok", "d": null})");
        Preferences p(path());
        QVERIFY(!p.contains(QStringLiteral("a")));
        QVERIFY(!p.contains(QStringLiteral("b")));
        QVERIFY(!p.contains(QStringLiteral("d")));
        QCOMPARE(p.text(QStringLiteral("c")).value(), QStringLiteral("ok"));
    }

    void writeLeavesNoTemporaryFiles()
    {
        Preferences p(path());
        p.setText(QStringLiteral("a"), QStringLiteral("1"));
        QVERIFY(p.sync());
        const QStringList files =
            QDir(m_dir.filePath(QStringLiteral("prefs"))).entryList(QDir::Files);
        QCOMPARE(files, QStringList{QStringLiteral("preferences.json")});
    }

    void unwritableFolderIsNotFatal()
    {
        Preferences p(QStringLiteral("/proc/no-such-dir/preferences.json"));
        p.setText(QStringLiteral("a"), QStringLiteral("1"));
        QVERIFY(!p.sync());
        QCOMPARE(p.text(QStringLiteral("a")).value(), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestPreferences)
#include "tst_preferences.moc"
