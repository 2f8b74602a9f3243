// Copies of the app's store in separate processes on one file, and writers that ignore the
// lock: in every order of events, no person a writing copy saved goes missing.

#include "store/num_store.h"
#include "store/preferences.h"

#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

using namespace numerology;
using namespace Qt::StringLiterals;

namespace {

// Runs one copy of the store in a child process and talks to it in lines. The constructor and
// send() block until a line comes back or the wait runs out, so the steps of a scenario take
// effect one after the other although they run in different processes.
class Session
{
public:
    explicit Session(const QString& path)
    {
        m_process.start(QStringLiteral(STORE_SESSION_PATH), {path});
        m_first = readAnswer();
    }
    // A failed check leaves the test early, with copies still running. They are ended here so that
    // none outlives its test or goes on writing to its file; after quit() or kill() there is
    // nothing left to do.
    ~Session()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    QString first() const { return m_first; }
    QString send(const QString& command)
    {
        m_process.write(command.toUtf8() + '\n');
        return readAnswer();
    }
    // No answer is read for this command: the copy has to end by itself within ten seconds and
    // with exit code 0.
    bool quit()
    {
        m_process.write("quit\n");
        return m_process.waitForFinished(10000) && m_process.exitCode() == 0;
    }
    void kill()
    {
        m_process.kill(); // SIGKILL: no unlock, no last write
        m_process.waitForFinished();
    }

private:
    // One wake-up may bring only part of a line, hence the loop. The ten seconds apply to each
    // wait, not to the whole answer. A silent or ended process gives "(no answer)", which the test
    // refuses, rather than a test that hangs.
    QString readAnswer()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(10000))
                return QStringLiteral("(no answer)");
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QString m_first;
};

/// The names of the saved people in the stored document.
QStringList storedNames(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {u"(no file)"_s};
    // With exceptions turned off, unreadable text gives a discarded value. That is no object, so
    // the next check turns it into an empty list.
    const auto outer = nlohmann::json::parse(file.readAll().toStdString(), nullptr, false);
    if (!outer.is_object() || !outer.contains(NumStore::stateKey))
        return {};
    // The state is itself a JSON document stored as a string inside the outer one, so it is parsed
    // a second time.
    const auto doc = nlohmann::json::parse(outer[NumStore::stateKey].get<std::string>());
    QStringList names;
    for (const auto& p : doc["people"])
        names << QString::fromStdString(p["name"].get<std::string>());
    // The order in which people are stored does not count. The expected lists in the test rows
    // must therefore be in sorted order.
    names.sort();
    return names;
}

/// A writer that ignores the lock (an older copy, another machine): rewrites the document with
/// the saved people it names and nothing else.
bool writeBehindTheBack(const QString& path, const QStringList& people)
{
    nlohmann::json list = nlohmann::json::array();
    for (const QString& name : people)
        list.push_back({{"name", name.toStdString()},
                        {"dob", "1970-01-01T00:00:00.000"},
                        {"ids", nlohmann::json::object()},
                        {"saved_at", "2020-01-01T00:00:00.000"}});
    const nlohmann::json doc = {
        {"name", "Old Copy"}, {"dob", "1970-01-01T00:00:00.000"}, {"people", list}};
    // Dumping the inner document to a string first gives the nesting that storedNames() unpacks.
    const nlohmann::json file = {{NumStore::stateKey, doc.dump()}};
    // The new content replaces the file in one move at commit(), so a running copy finds the old
    // document or the new one, not half of one.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(QByteArray::fromStdString(file.dump()));
    return out.commit();
}

} // namespace

// Each data row is a script of steps and the names that must be in the file after the last one. A
// new order of events needs only a new row, as long as it uses the step forms the test function
// reads.
class TestStoreInterleavings : public QObject
{
    Q_OBJECT

private slots:
    void noSavedPersonIsLost_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // "A+" starts copy A and says whether it may write; "A:save X", "A:sync", "A:reset" drive
        // it; "A-" quits it; "A!" kills it with SIGKILL; "X:P Q" is a writer ignoring the lock
        // that leaves exactly the people P and Q.
        QTest::newRow("one after the other")
            << QStringList{u"A+ writable"_s, u"A:save Alpha"_s, u"A-"_s,
                           u"B+ writable"_s, u"B:save Beta"_s,  u"B-"_s}
            << QStringList{u"Alpha"_s, u"Beta"_s};
        // The copy without the lock still takes the save command, but its sync must report that
        // nothing was written. The first copy saves once more after the second has quit, to show
        // that it still holds the lock.
        QTest::newRow("a second copy writes nothing while the first runs")
            << QStringList{u"A+ writable"_s,        u"B+ read-only"_s,
                           u"A:save Alpha"_s,       u"B:save Beta"_s,
                           u"B:sync not written"_s, u"B-"_s,
                           u"A:save Gamma"_s,       u"A-"_s}
            << QStringList{u"Alpha"_s, u"Gamma"_s};
        // Here the second copy quits before the first has saved anything, so a last write on its
        // way out would show up as Beta.
        QTest::newRow("the second copy's saves never overwrite the first's")
            << QStringList{u"A+ writable"_s, u"B+ read-only"_s, u"B:save Beta"_s,
                           u"B-"_s,          u"A:save Alpha"_s, u"A-"_s}
            << QStringList{u"Alpha"_s};
        // The sync comes before the kill because a killed process writes nothing more: Alpha has
        // to be on disk by then.
        QTest::newRow("a killed holder's lock is taken over")
            << QStringList{u"A+ writable"_s, u"A:save Alpha"_s, u"A:sync written"_s,
                           u"A!"_s,          u"B+ writable"_s,  u"B:save Beta"_s,
                           u"B-"_s}
            << QStringList{u"Alpha"_s, u"Beta"_s};
        QTest::newRow("a copy started after the holder quit may write")
            << QStringList{u"A+ writable"_s, u"B+ read-only"_s, u"A:save Alpha"_s, u"A-"_s,
                           u"B-"_s,          u"C+ writable"_s,  u"C:save Gamma"_s, u"C-"_s}
            << QStringList{u"Alpha"_s, u"Gamma"_s};
        QTest::newRow("a writer ignoring the lock adds a person between saves")
            << QStringList{u"A+ writable"_s,   u"A:save Alpha"_s, u"A:sync written"_s,
                           u"X:Alpha Gamma"_s, u"A:save Beta"_s,  u"A-"_s}
            << QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s};
        // When Beta is saved the file holds only Gamma. Alpha is expected all the same, so the
        // copy has to bring back its own person as well as keep the foreign one.
        QTest::newRow("a writer ignoring the lock drops ours")
            << QStringList{u"A+ writable"_s, u"A:save Alpha"_s, u"A:sync written"_s,
                           u"X:Gamma"_s,     u"A:save Beta"_s,  u"A-"_s}
            << QStringList{u"Alpha"_s, u"Beta"_s, u"Gamma"_s};
        QTest::newRow("before our first write")
            << QStringList{u"A+ writable"_s, u"X:Gamma"_s, u"A:save Alpha"_s, u"A-"_s}
            << QStringList{u"Alpha"_s, u"Gamma"_s};
        // The reset must take away only what this copy knew: Alpha stays gone, and Gamma, written
        // by the other side, survives.
        QTest::newRow("our reset keeps what it never saw")
            << QStringList{u"A+ writable"_s, u"A:save Alpha"_s, u"A:sync written"_s,
                           u"X:Gamma"_s,     u"A:reset"_s,      u"A-"_s}
            << QStringList{u"Gamma"_s};
    }
    void noSavedPersonIsLost()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"preferences.json"_s);
        // Declared after the folder and so destroyed before it: copies left over by a failed check
        // are stopped before their files are removed.
        std::map<QChar, std::unique_ptr<Session>> copies;
        for (const QString& step : steps) {
            // "A:save Alpha" splits into the copy A and the rest ":save Alpha". A copy's "+" step
            // must come before its other steps, as looking up an unknown letter here yields a null
            // pointer.
            const QChar who = step.front();
            const QString rest = step.mid(1);
            if (who == u'X') {
                QVERIFY(writeBehindTheBack(path, rest.mid(1).split(u' ')));
            } else if (rest.startsWith(u'+')) {
                copies[who] = std::make_unique<Session>(path);
                // For "B+ read-only" the rest is "+ read-only", and dropping two characters leaves
                // the line the copy must print first.
                QCOMPARE(copies[who]->first(), rest.mid(2));
            } else if (rest == u"-") {
                QVERIFY(copies[who]->quit());
            } else if (rest == u"!") {
                copies[who]->kill();
            } else {
                const QString command = rest.mid(1);
                // The word after "sync" is the expected answer and is not sent: "sync written"
                // sends "sync" and compares the reply with "written". Other commands go out whole,
                // and their answer only has to show that they were understood.
                const QString answer =
                    copies[who]->send(command.section(u' ', 0, 0) == u"sync" ? u"sync"_s : command);
                if (command.startsWith(u"sync "))
                    QCOMPARE(answer, command.mid(5));
                else
                    QVERIFY2(answer != u"unknown" && answer != u"(no answer)",
                             qPrintable(step + u" -> "_s + answer));
            }
        }
        // Every row ends its copies before this point, so no late write can change the file while
        // it is read.
        QCOMPARE(storedNames(path), expected);
    }
};

QTEST_GUILESS_MAIN(TestStoreInterleavings)
#include "tst_store_interleavings.moc"
