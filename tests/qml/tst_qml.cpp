// Runs the tst_*.qml files of this folder against the app's QML module, offscreen.

#include "app/app_context.h"
#include "fake_family_service.h"
#include "i18n/i18n.h"
#include "services/tavi_registry.h"
#include "services/tavi_updater.h"
#include "store/num_store.h"
#include "store/preferences.h"

#include <QDir>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

#include <nlohmann/json.hpp>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(NumerologyPlugin)

/// What the QML tests need from outside QML: answers as the service might send them, a server
/// that sees what the page fetches, and a look at how every text on screen is drawn.
class TestSupport : public QObject
{
    Q_OBJECT

public:
    explicit TestSupport(numerology::AppContext& context, QObject* parent = nullptr)
        : QObject(parent), m_context(context)
    {}

    /// A folder of the test's own, as a file dialog names it.
    Q_INVOKABLE QUrl scratchFolder() const { return QUrl::fromLocalFile(m_scratch.path()); }
    Q_INVOKABLE QString localPath(const QUrl& url) const
    {
        return QDir::toNativeSeparators(url.toLocalFile());
    }
    /// "http://127.0.0.1:PORT" of a server that answers every request with 404 and counts it.
    Q_INVOKABLE QString serverBase() const { return m_server.base(); }
    Q_INVOKABLE int requestsFor(const QString& path) const
    {
        int n = 0;
        for (const auto& request : m_server.requests())
            n += request.path == path.toUtf8() ? 1 : 0;
        return n;
    }
    Q_INVOKABLE bool applyRegistry(const QString& document)
    {
        return m_context.registry().apply(document.toUtf8());
    }
    /// Where the running app counts as installed: a folder and its executable; empty for this
    /// test's own build folder.
    Q_INVOKABLE void installAt(const QString& folder, const QString& exe)
    {
        m_context.updater().setApplication(
            folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder,
            exe.isEmpty() ? QCoreApplication::applicationFilePath() : exe,
            QCoreApplication::applicationPid());
    }
    Q_INVOKABLE void setPreference(const QString& key, const QString& text)
    {
        m_context.prefs().setText(key, text);
    }
    /// The built-in catalog with markup appended to every text of one language, as a hostile
    /// download would hold it; an empty language restores the catalog as built.
    Q_INVOKABLE void useMarkedCatalog(const QString& lang, const QString& markup)
    {
        QFile file(QStringLiteral(":/assets/i18n.json"));
        if (!file.open(QIODevice::ReadOnly))
            return;
        auto doc = nlohmann::ordered_json::parse(file.readAll().toStdString());
        if (!lang.isEmpty()) {
            for (auto& entry : doc[lang.toStdString()].items()) {
                if (entry.value().is_string())
                    entry.value() = entry.value().get<std::string>() + markup.toStdString();
            }
        }
        m_context.i18n().initI18n(&m_context.prefs(), QString::fromStdString(doc.dump()));
    }

    /// Every visible text item of the window whose format is not plain: "objectName (type):
    /// text". Popups are drawn in the window's overlay, a child of its content item.
    Q_INVOKABLE QStringList nonPlainTexts(QQuickItem* inWindow) const
    {
        QStringList out;
        if (inWindow && inWindow->window())
            collect(inWindow->window()->contentItem(), out);
        return out;
    }

private:
    static void collect(QQuickItem* item, QStringList& out)
    {
        if (!item || !item->isVisible())
            return;
        // Text.PlainText and TextEdit.PlainText are both 0.
        if ((item->inherits("QQuickText") || item->inherits("QQuickTextEdit")) &&
            item->property("textFormat").toInt() != 0)
            out.append(QStringLiteral("%1 (%2): %3")
                           .arg(item->objectName(),
                                QString::fromLatin1(item->metaObject()->className()),
                                item->property("text").toString().left(60)));
        for (QQuickItem* child : item->childItems())
            collect(child, out);
    }

    numerology::AppContext& m_context;
    numerology::testing::FakeFamilyService m_server;
    QTemporaryDir m_scratch;
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // What the app keeps in its data folder (Reset's backups) stays in the test's own.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        m_context = new numerology::AppContext(m_dir.filePath(QStringLiteral("prefs.json")), this);
        m_context->store().init();
        m_support = new TestSupport(*m_context, this);
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_context->attach(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("TestSupport"), m_support);
    }

private:
    QTemporaryDir m_dir;
    numerology::AppContext* m_context = nullptr;
    TestSupport* m_support = nullptr;
};

namespace {

int g_qmlWarnings = 0;
QtMessageHandler g_previous = nullptr;

// A warning from our own QML (a binding loop, a failed lookup) fails the run.
void watchWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("OpenType support missing")))
        return;
    if (type == QtWarningMsg && message.contains(QLatin1String("qrc:/qt/qml/Numerology/")))
        ++g_qmlWarnings;
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    g_previous = qInstallMessageHandler(watchWarnings);
    QTEST_SET_MAIN_SOURCE_PATH
    Setup setup;
    const int failed =
        quick_test_main_with_setup(argc, argv, "numerology_qml", QUICK_TEST_SOURCE_DIR, &setup);
    if (g_qmlWarnings > 0)
        std::fprintf(stderr, "%d warning(s) from the app's QML\n", g_qmlWarnings);
    return failed != 0 || g_qmlWarnings > 0 ? 1 : 0;
}

#include "tst_qml.moc"
