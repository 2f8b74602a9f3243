/*
 * Drives real helper processes through the single-instance hand-over: the first copy started in a
 * folder reports primary and keeps running, a later one reports handed-over and ends, and the
 * first is then asked to come forward. The last test plays the first copy inside the test process,
 * so it can count the signal and read the socket's permissions. The copies find each other through
 * a lock and a socket in their folder, which is why each test makes a temporary one of its own.
 */
#include "app/single_instance.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace numerology;

namespace {

/// Starts the helper; `role` is its first line: which copy it turned out to be.
void startCopy(QProcess& process, const QString& folder, QString& role)
{
    process.start(QStringLiteral(INSTANCE_HELPER_PATH), {folder});
    WAIT_FOR(process.canReadLine(), "the copy to say which copy it is");
    role = QString::fromUtf8(process.readLine()).trimmed();
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void secondStartHandsOverAndEnds()
    {
        QTemporaryDir dir;
        QProcess first;
        QString role;
        CHECKED(startCopy(first, dir.path(), role));
        QCOMPARE(role, QStringLiteral("primary"));
        // Two rounds show that the running copy still listens after its first hand-over.
        for (int i = 0; i < 2; ++i) {
            QProcess second;
            CHECKED(startCopy(second, dir.path(), role));
            QCOMPARE(role, QStringLiteral("handed-over"));
            // The exit code means something only once the process has ended, so this wait comes
            // first.
            WAIT_FOR(second.state() == QProcess::NotRunning, "the later copy to end");
            QCOMPARE(second.exitCode(), 0);
            // the running copy was asked to show its window, once per later start
            WAIT_FOR(first.canReadLine(), "the running copy to be asked to come forward");
            QCOMPARE(first.readLine().trimmed(), QByteArray("activated"));
        }
        // The first copy is still running. It has to be gone before dir, declared first and so
        // destroyed last, removes the folder.
        first.kill();
        first.waitForFinished();
    }

    void leftoversOfAKilledCopyAreTakenOver_data()
    {
        QTest::addColumn<bool>("keepLock");
        QTest::addColumn<bool>("keepSocket");
        // Whichever of the two files stays behind, the next start must still become primary.
        QTest::newRow("lock and socket left") << true << true;
        QTest::newRow("socket file left alone") << false << true;
        QTest::newRow("lock left alone") << true << false;
    }
    void leftoversOfAKilledCopyAreTakenOver()
    {
        QFETCH(bool, keepLock);
        QFETCH(bool, keepSocket);
        QTemporaryDir dir;
        {
            QProcess crashed;
            QString role;
            CHECKED(startCopy(crashed, dir.path(), role));
            QCOMPARE(role, QStringLiteral("primary"));
            crashed.kill(); // SIGKILL: nothing is cleaned up
            crashed.waitForFinished();
        }
        const QString lock = dir.filePath(QStringLiteral("numerology.lock"));
        const QString socket = dir.filePath(QStringLiteral("numerology.socket"));
        // Both files must be there after the kill, or removing one below would not give the case
        // its row names.
        QVERIFY(QFile::exists(lock));
        QVERIFY(QFile::exists(socket));
        if (!keepLock)
            QFile::remove(lock);
        if (!keepSocket)
            QFile::remove(socket);

        QProcess next;
        QString role;
        CHECKED(startCopy(next, dir.path(), role));
        QCOMPARE(role, QStringLiteral("primary"));
        // One more start shows that the new primary also answers, not just that it took the role.
        QProcess after;
        CHECKED(startCopy(after, dir.path(), role));
        QCOMPARE(role, QStringLiteral("handed-over"));
        after.waitForFinished();
        next.kill();
        next.waitForFinished();
    }

    void inProcessFirstCopyHearsALaterStart()
    {
        QTemporaryDir dir;
        SingleInstance instance(QStringLiteral("numerology"), dir.path());
        QCOMPARE(instance.claim(), SingleInstance::Role::Primary);
        int activations = 0;
        connect(&instance, &SingleInstance::activationRequested, this, [&] { ++activations; });
        QProcess later;
        later.start(QStringLiteral(INSTANCE_HELPER_PATH), {dir.path()});
        // This wait runs the event loop, so the instance in this same process can react while the
        // later copy is alive. The activations are counted only after it.
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 10000);
        QCOMPARE(later.readAllStandardOutput().trimmed(), QByteArray("handed-over"));
        QCOMPARE(activations, 1);
        // only the user may talk to the running copy
        QCOMPARE(QFile::permissions(instance.socketPath()) &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
