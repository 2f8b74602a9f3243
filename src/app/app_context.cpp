/*
 * Builds the app's services in dependency order and wires them together, so that messages flow
 * into one Notifier and the action a user picks comes back as a text id to the service that
 * offered it. A loaded registry in turn sets off the content refresh. The context must be attached
 * to the QML engine before any singleton asks for it through of(), and start() then loads the
 * store and ties it to the shared profile.
 */
#include "app/app_context.h"

#include "app/notifier.h"
#include "app/people_backup.h"
#include "app/profile_sync.h"
#include "app/startup.h"
#include "app/tavi_jump.h"
#include "config/build_config.h"
#include "i18n/i18n.h"
#include "report/pdf_report.h"
#include "services/http.h"
#include "services/report_actions.h"
#include "services/tavi_content.h"
#include "services/tavi_help.h"
#include "services/tavi_link.h"
#include "services/tavi_registry.h"
#include "services/tavi_update.h"
#include "store/num_store.h"
#include "store/preferences.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QStandardPaths>
#include <QUrl>

namespace numerology {

namespace {
// The engine property that carries the context to the singletons.
constexpr const char* contextProperty = "numerologyAppContext";
} // namespace

AppContext::AppContext(const QString& prefsPath, QObject* parent, const QString& serviceBase)
    : QObject(parent)
{
    const QString base = serviceBase.isEmpty() ? build_config::familyServiceBase() : serviceBase;
    m_prefs = prefsPath.isEmpty() ? std::make_unique<Preferences>()
                                  : std::make_unique<Preferences>(prefsPath);
    // With a given file such as /tmp/x/p.json the cache folder is /tmp/x, so nothing is noted in
    // the user's own cache folder.
    m_cacheFolder = prefsPath.isEmpty()
                        ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                        : QFileInfo(prefsPath).absolutePath();
    m_i18n = std::make_unique<I18n>();
    // Only the saved language is read now; the file chosen here gives any other when needed.
    m_i18n->initI18n(m_prefs.get(), [path = taviContentPath(*m_prefs)] {
        // The path was captured when the lambda was made, so content fetched later in this run
        // does not change which file is read.
        QFile file(path);
        if (path != QLatin1String(tavi_content::builtinCatalog) && file.open(QIODevice::ReadOnly))
            return file.readAll();
        // Reached when the path names the built-in catalog and also when the chosen file cannot be
        // opened. A file that opens but is empty is still returned as it is.
        return builtinCatalogBytes();
    });
    // The one language read, the pages of the others are given back.
    releaseBuiltinCatalogPages();
    m_translator = std::make_unique<CatalogTranslator>(*m_i18n);
    QCoreApplication::installTranslator(m_translator.get());
    m_store = std::make_unique<NumStore>(m_prefs.get());
    m_http = std::make_unique<Http>();
    m_messages = std::make_unique<Notifier>();
    m_jump = std::make_unique<TaviJump>();
    m_backup = std::make_unique<PeopleBackup>(*m_store, *m_i18n);
    connect(m_backup.get(), &PeopleBackup::message, m_messages.get(), &Notifier::show);

    m_reports = std::make_unique<ReportActions>(*m_http, *m_i18n, base);
    m_reports->setOpener(
        [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    // The date, the store and the language are read when a report is made, not when this is set,
    // so a report made after midnight uses the new day.
    m_reports->setLocalMaker([this](const QString& name, const QDate& dob) {
        return makeReportPdf(reportInput(*m_store, name, dob, QDate::currentDate()),
                             [this](const QString& text) { return m_i18n->t(text); });
    });
    connect(m_reports.get(), &ReportActions::message, m_messages.get(), &Notifier::show);
    // Ids that match neither branch are ignored here; the updater's restart id has its own
    // connection below.
    connect(m_messages.get(), &Notifier::actionTriggered, this, [this](const QString& id) {
        if (id == QLatin1String(ReportActions::localReportAction))
            m_reports->makeFailedReportHere();
        else if (id == QLatin1String(PeopleBackup::undoAction))
            m_backup->undoReset();
    });
    m_registry = std::make_unique<TaviRegistry>(*m_prefs, *m_http, base);
    m_content = std::make_unique<TaviContentRefresher>(*m_prefs, *m_http, base);
    m_registry->setAfterLoad([this] { m_content->refreshTaviContent(); });
    m_link = std::make_unique<TaviLink>(*m_prefs, *m_registry, taviProfilePath());
    m_link->setUrlOpener([](const QString& url) { return QDesktopServices::openUrl(QUrl(url)); });
    m_help = std::make_unique<TaviHelp>(*m_prefs, *m_http, base);
    m_updater = std::make_unique<TaviUpdater>(*m_prefs, *m_registry, *m_http, *m_i18n,
                                              build_config::updatePublicKey());
    connect(m_updater.get(), &TaviUpdater::message, m_messages.get(), &Notifier::show);
    connect(m_messages.get(), &Notifier::actionTriggered, m_updater.get(),
            [this](const QString& id) {
                if (id == QLatin1String(TaviUpdater::restartAction))
                    m_updater->restartNow();
            });
    // A downloaded update is installed as the app closes.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_updater.get(),
                &TaviUpdater::installOnExit);
}

AppContext::~AppContext()
{
    // Qt holds only a plain pointer to the translator, so it is taken out before the members are
    // destroyed.
    if (QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_translator.get());
    // Members are destroyed after this body, so a preference set in a member's destructor would
    // miss this sync.
    m_prefs->sync();
}

AppContext& AppContext::of(QQmlEngine& engine)
{
    // A property that is unset or holds another type of object gives null here, and the check
    // below then ends the process.
    auto* context = qobject_cast<AppContext*>(engine.property(contextProperty).value<QObject*>());
    if (!context)
        qFatal("The QML engine was started without the app's context");
    return *context;
}

void AppContext::setDark(bool dark)
{
    // Setting the same value again emits nothing, so darkChanged always means a real change.
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}

void AppContext::attach(QQmlEngine& engine)
{
    engine.setProperty(contextProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    // The window's type names the face of the language's script, settled with the language.
    QGuiApplication::setFont(appFont(langName(m_i18n->appLang())));
    QQmlEngine* e = &engine;
    // The engine is the connection's context object, so the connection ends with the engine and
    // the captured pointer is not used afterwards.
    connect(m_i18n.get(), &I18n::appLangChanged, e, [e] { e->retranslate(); });
}

QString AppContext::firstScreenFontsPath() const
{
    // QDir takes an empty path as the working directory, so an unknown cache folder gives an empty
    // result instead.
    if (m_cacheFolder.isEmpty())
        return {};
    // One file per language: "hi" gives first-screen-fonts-hi.txt.
    return QDir(m_cacheFolder)
        .filePath(QStringLiteral("first-screen-fonts-") + m_i18n->appLang() +
                  QStringLiteral(".txt"));
}

// Call once: a second call would add another state connection, and each return to the foreground
// would resync twice.
void AppContext::start()
{
    m_store->init();
    profile_sync::connect(*m_link, *m_store);
    // Coming back to the foreground looks at the shared profile again.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Under a plain QCoreApplication the cast gives null and there is no foreground to follow.
        connect(gui, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState s) {
                    if (s == Qt::ApplicationActive)
                        m_link->resync();
                });
    }
}

} // namespace numerology
