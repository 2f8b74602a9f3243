// The Debian package made from the built tree: what it depends on, that apt can install it
// here, what it holds, and that the app in it starts with nothing of the build on its paths.

#include "config/build_config.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString errors;
};

Run run(const QString& program, const QStringList& args, int timeoutMs = 120000)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, QStringLiteral("did not end: ") + program};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

/// Every file and link below the folder, relative to it, sorted.
QStringList files(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(QDir(folder).relativeFilePath(it.next()));
    out.sort();
    return out;
}

/// The package names of a Depends field, without their versions.
QStringList packageNames(const QString& field)
{
    QStringList names;
    for (const QString& item : field.split(QLatin1Char(','), Qt::SkipEmptyParts))
        names.append(item.trimmed().section(QLatin1Char(' '), 0, 0));
    return names;
}

} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private:
    const QString m_deb = QStringLiteral(DEB_PATH);
    const QString m_id = numerology::build_config::appId();
    QTemporaryDir m_dir;
    QString m_root;

private slots:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(m_deb), "no package: run scripts/package.sh");
        m_root = m_dir.filePath(QStringLiteral("root"));
        const Run extract = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root});
        QVERIFY2(extract.exitCode == 0, qPrintable(extract.errors));
    }

    // Libraries come from the binary; what the app loads by name at run time is declared too.
    void dependencies_data()
    {
        QTest::addColumn<QString>("package");
        for (const char* name :
             {"libqt6core6", "libqt6gui6", "libqt6network6", "libqt6qml6", "libqt6quick6",
              "libqt6quickcontrols2-6", "libsodium23", "libarchive13", "libstdc++6",
              "qml6-module-qtquick", "qml6-module-qtquick-controls",
              "qml6-module-qtquick-templates", "qml6-module-qtquick-layouts",
              "qml6-module-qtquick-window", "qml6-module-qtqml-workerscript", "fonts-noto-core",
              "fonts-noto-color-emoji", "fonts-material-design-icons-iconfont"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void dependencies()
    {
        QFETCH(QString, package);
        const Run field = run(QStringLiteral("dpkg-deb"),
                              {QStringLiteral("--field"), m_deb, QStringLiteral("Depends")});
        QCOMPARE(field.exitCode, 0);
        QVERIFY2(packageNames(field.out).contains(package), qPrintable(field.out));
    }

    // apt finds everything the package needs, and would remove nothing to install it.
    void aptResolvesIt()
    {
        const Run apt = run(
            QStringLiteral("apt-get"),
            {QStringLiteral("install"), QStringLiteral("--simulate"), QStringLiteral("--reinstall"),
             QStringLiteral("--no-install-recommends"), QFileInfo(m_deb).absoluteFilePath()});
        QVERIFY2(apt.exitCode == 0, qPrintable(apt.out + apt.errors));
        QVERIFY2(apt.out.contains(QRegularExpression(QStringLiteral("^Inst numerology "),
                                                     QRegularExpression::MultilineOption)),
                 qPrintable(apt.out));
        QVERIFY2(!apt.out.contains(QRegularExpression(QStringLiteral("^Remv "),
                                                      QRegularExpression::MultilineOption)),
                 qPrintable(apt.out));
    }

    // The executable, its menu entry, metadata and icons, and nothing else of the build.
    void holdsTheInstalledApp()
    {
        QStringList expected{
            QStringLiteral("usr/bin/numerology"),
            QStringLiteral("usr/share/applications/") + m_id + QStringLiteral(".desktop"),
            QStringLiteral("usr/share/metainfo/") + m_id + QStringLiteral(".metainfo.xml"),
            QStringLiteral("usr/share/icons/hicolor/scalable/apps/") + m_id +
                QStringLiteral(".svg"),
        };
        for (const QString& size : QStringLiteral(ICON_SIZES).split(QLatin1Char(',')))
            expected.append(
                QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size, m_id));
        expected.sort();
        QCOMPARE(files(m_root), expected);
        QVERIFY(QFileInfo(m_root + QStringLiteral("/usr/bin/numerology")).isExecutable());
    }

    // The installed executable searches only the system's folders for its libraries.
    void noLibraryPathOfItsOwn()
    {
        const Run dynamic =
            run(QStringLiteral("readelf"),
                {QStringLiteral("--dynamic"), m_root + QStringLiteral("/usr/bin/numerology")});
        QCOMPARE(dynamic.exitCode, 0);
        QVERIFY2(!dynamic.out.contains(QStringLiteral("RPATH")) &&
                     !dynamic.out.contains(QStringLiteral("RUNPATH")),
                 qPrintable(dynamic.out));
        QVERIFY(!dynamic.out.contains(QStringLiteral(BINARY_DIR)));
    }

    // Started from the extracted package with the source and build folders hidden, a clean
    // environment and a home of its own: it draws its first frame and keeps its data at home.
    void startsWithoutTheBuild()
    {
        const QString home = m_dir.filePath(QStringLiteral("home"));
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(home));
        QVERIFY(QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QStringList before = files(m_root);
        const QStringList app{QStringLiteral("env"),
                              QStringLiteral("-i"),
                              QStringLiteral("HOME=") + home,
                              QStringLiteral("XDG_RUNTIME_DIR=") + runtime,
                              QStringLiteral("PATH=/usr/bin:/bin"),
                              QStringLiteral("LANG=C.UTF-8"),
                              QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                              QStringLiteral("NUMEROLOGY_REPORT_FIRST_FRAME=1"),
                              m_root + QStringLiteral("/usr/bin/numerology")};
        // A mount namespace of its own, with an empty folder over the build and the source.
        QStringList hidden{QStringLiteral(BINARY_DIR)};
        if (QDir::cleanPath(QStringLiteral(SOURCE_DIR)) != QDir::cleanPath(hidden.first()))
            hidden.append(QStringLiteral(SOURCE_DIR));
        QString script = QStringLiteral("set -e; ");
        for (int i = 0; i < hidden.size(); ++i)
            script += QStringLiteral("mount -t tmpfs none \"$%1\"; ").arg(i + 1);
        script += QStringLiteral("shift %1; exec \"$@\"").arg(hidden.size());
        QStringList args{::geteuid() == 0 ? QStringLiteral("-m") : QStringLiteral("-rm"),
                         QStringLiteral("--propagation"),
                         QStringLiteral("private"),
                         QStringLiteral("sh"),
                         QStringLiteral("-c"),
                         script,
                         QStringLiteral("sh")};
        args += hidden;
        args += app;
        const Run started = run(QStringLiteral("unshare"), args, 60000);
        QVERIFY2(started.exitCode == 0, qPrintable(started.errors));
        QVERIFY2(started.out.startsWith(QStringLiteral("first-frame\n")),
                 qPrintable(started.out + started.errors));
        QVERIFY(QFileInfo(home + QStringLiteral("/.local/share/TAVI/numerology")).isDir());
        QCOMPARE(files(m_root), before);
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
