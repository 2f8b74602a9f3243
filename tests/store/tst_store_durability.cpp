// A writer killed at random moments must always leave a stored document that parses and
// holds one whole state that it wrote.

#include "store/num_store.h"
#include "store/preferences.h"
#include "wait_for.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace numerology;

class TestStoreDurability : public QObject
{
    Q_OBJECT

private slots:
    void killedWriterLeavesAWholeState()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        QRandomGenerator rng(20261215);
        qint64 lastReported = -1;
        int statesChecked = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(STORE_WRITER_PATH), {path});
            QVERIFY(writer.waitForStarted());
            // Kill it at a random moment once it has begun writing, however slow the machine. The
            // pause waits for nothing: it picks the moment.
            WAIT_FOR(writer.bytesAvailable() > 0, "the writer to report its first written state");
            QTest::qWait(int(rng.bounded(0, 60)));
            writer.kill(); // SIGKILL
            QVERIFY(writer.waitForFinished());
            const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
            for (const QByteArray& line : lines) {
                if (!line.isEmpty())
                    lastReported = std::max(lastReported, line.toLongLong());
            }

            Preferences prefs(path);
            const std::optional<QString> doc = prefs.text(QLatin1String(NumStore::stateKey));
            if (lastReported < 0) {
                QVERIFY(!doc || doc->contains(QStringLiteral("state-")));
                continue;
            }
            QVERIFY2(doc, "a reported state must be on disk");
            NumStore store(&prefs);
            store.init();
            QVERIFY(store.mobileInput().startsWith(QStringLiteral("state-")));
            const qint64 n = store.mobileInput().mid(6).toLongLong();
            QVERIFY2(n >= lastReported,
                     qPrintable(QStringLiteral("%1 < %2").arg(n).arg(lastReported)));
            // every field belongs to the same state n
            QCOMPARE(store.name(), QStringLiteral("Person %1").arg(n % 5));
            QCOMPARE(store.dob(), QDate(2000, 1, 1).addDays(n));
            QCOMPARE(store.id(QStringLiteral("bank")), QString::number(n));
            QCOMPARE(store.people().size(), qsizetype(std::min<qint64>(n + 1, 5)));
            ++statesChecked;
        }
        QVERIFY(statesChecked > 20);
    }
};

QTEST_GUILESS_MAIN(TestStoreDurability)
#include "tst_store_durability.moc"
