/*
 * Passes QML calls on to the context's ReportActions, turning date texts into dates on the way.
 * Share requests come back as a signal that this object repeats, and saveText reports its result
 * through the context's messages. The context is held by reference and must outlive the bridge.
 */
#include "app/report_bridge.h"

#include "app/app_context.h"
#include "app/notifier.h"
#include "i18n/i18n.h"
#include "services/report_actions.h"
#include "store/num_store.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>

namespace numerology {

ReportBridge::ReportBridge(AppContext& context, QObject* parent)
    : QObject(parent), m_context(context)
{
    connect(&actions(), &ReportActions::shareRequested, this, &ReportBridge::shareRequested);
}

ReportBridge* ReportBridge::create(QQmlEngine* engine, QJSEngine*)
{
    // Created without a parent: the QML engine owns the singleton it gets from here.
    return new ReportBridge(AppContext::of(*engine));
}

ReportActions& ReportBridge::actions() const
{
    return m_context.reports();
}

void ReportBridge::share(const QString& name, const QString& dob)
{
    actions().shareReading(name, dateFromIso(dob));
}

void ReportBridge::downloadPdf(const QString& name, const QString& dob)
{
    actions().downloadReportPdf(name, dateFromIso(dob));
}

QString ReportBridge::readingText(const QString& name, const QString& dob) const
{
    return actions().readingText(name, dateFromIso(dob));
}

void ReportBridge::copyText(const QString& text) const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void ReportBridge::saveText(const QString& name, const QString& dob, const QString& text) const
{
    QString file = ReportActions::pdfFileName(name, dateFromIso(dob));
    // Drops the four characters of the .pdf ending, so a name such as x.pdf is saved as x.txt.
    file.chop(4);
    const QString path = actions().saveFile(file + QStringLiteral(".txt"), text.toUtf8());
    // An empty path is taken as a failed save.
    if (path.isEmpty())
        m_context.messages().show(m_context.i18n().t(QStringLiteral("Could not save the file.")));
    else
        m_context.messages().show(m_context.i18n().t(QStringLiteral("Saved")) +
                                  QStringLiteral(": ") + QDir::toNativeSeparators(path));
}

} // namespace numerology
