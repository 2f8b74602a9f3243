#include "report_bridge.h"

#include "app_context.h"
#include "i18n.h"
#include "notifier.h"
#include "num_store.h"
#include "platform_io.h"
#include "report_actions.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

namespace numerology {

ReportBridge::ReportBridge(QObject* parent) : QObject(parent)
{
    connect(&actions(), &ReportActions::shareRequested, this, &ReportBridge::shareRequested);
}

ReportActions& ReportBridge::actions() const
{
    return AppContext::current()->reports();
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
    file.chop(4);
    const QString folder = platform_io::downloadsFolder();
    const QString path =
        folder.isEmpty()
            ? QString()
            : platform_io::writeFile(QDir(folder).filePath(QStringLiteral("TAVI Numerology/") +
                                                           file + QStringLiteral(".txt")),
                                     text.toUtf8());
    if (path.isEmpty())
        notifier().show(t(QStringLiteral("Could not save the file.")));
    else
        notifier().show(t(QStringLiteral("Saved")) + QStringLiteral(": ") +
                        QDir::toNativeSeparators(path));
}

} // namespace numerology
