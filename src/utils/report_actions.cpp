/*
 * Turns a name and date of birth into a text to share or a PDF fetched from the service and saved
 * to disk. The PDF work has two halves: one builds and sends the request, the other checks the
 * reply, writes the file and offers it to the opener. Each return path in both halves emits
 * pdfFinished, with the saved path or an empty string, so a listener can stop waiting there.
 */
#include "report_actions.h"

#include "http.h"
#include "i18n.h"
#include "notifier.h"
#include "numerology.h"
#include "platform_io.h"

#include <QDir>
#include <QRegularExpression>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

ReportActions::ReportActions(Http& http, Notifier& notifier, QString serviceBase, QObject* parent)
    : QObject(parent), m_http(http), m_notifier(notifier), m_base(std::move(serviceBase))
{}

QString ReportActions::readingText(const QString& name, const QDate& dob) const
{
    return numerology::readingText(name, dob, m_base + u"/static/numerology/"_s,
                                   [](const QString& s) { return t(s); });
}

QString ReportActions::pdfFileName(const QString& name, const QDate& dob)
{
    static const QRegularExpression others(u"[^A-Za-z0-9]+"_s);
    QString part = name.trimmed();
    // A run of other characters becomes one hyphen: "Vira Budar" gives "Vira-Budar", and a name
    // without ASCII letters or digits shrinks to "-". Slashes go too, so a name cannot add folders
    // to the path.
    part.replace(others, u"-"_s);
    return u"numerology-"_s + part + u"-"_s + _iso(dob) + u".pdf"_s;
}

void ReportActions::shareReading(const QString& name, const QDate& dob)
{
    emit shareRequested(readingText(name, dob), t(u"Numerology reading"_s));
}

void ReportActions::downloadReportPdf(const QString& name, const QDate& dob)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        m_notifier.show(t(u"Enter a name first."_s));
        emit pdfFinished({});
        return;
    }
    m_notifier.show(t(u"Preparing the PDF…"_s), 2000);

    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(m_base + u"/numerology/pdf"_s);
    request.addHeader("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
    const QString lang = I18n::instance().appLang();
    if (lang != u"en"_s)
        request.addHeader("Cookie", "lang=" + lang.toUtf8());
    request.body = Http::formBody({{u"name"_s, trimmed}, {u"dob"_s, _iso(dob)}});
    request.timeoutMs = m_timeoutMs;
    request.maxBytes = pdfMaxBytes;

    // Built now and captured by value, since the handler may run after the name and dob references
    // have ended.
    const QString fileName = pdfFileName(name, dob);
    m_http.send(
        request,
        [this, fileName](const HttpResponse& r) {
            const QString unreachable =
                t(u"Could not reach TAVI — check your internet connection."_s);
            if (!r.completed) {
                m_notifier.show(unreachable);
                emit pdfFinished({});
                return;
            }
            // Status 200 alone is not enough: a web page sent with it would be saved under a .pdf
            // name.
            if (r.status != 200 || !r.header("content-type").contains("pdf")) {
                m_notifier.show(t(u"Could not make the PDF. Please try again."_s));
                emit pdfFinished({});
                return;
            }
            // The report arrived: a failure from here on is the saving's, not the service's.
            const QString folder = m_folder.isEmpty() ? platform_io::downloadsFolder() : m_folder;
            // With no folder the path stays empty and is handled like a failed write; writeFile
            // creates the subfolder when it is missing.
            const QString path =
                folder.isEmpty()
                    ? QString()
                    : platform_io::writeFile(
                          QDir(folder).filePath(u"TAVI Numerology/"_s + fileName), r.body);
            if (path.isEmpty()) {
                m_notifier.show(t(u"Could not save the PDF."_s));
                emit pdfFinished({});
                return;
            }
            // Without an opener, or when it returns false, the notice says where the file is; the
            // save still counts as done.
            if (!m_opener || !m_opener(path))
                m_notifier.show(t(u"Saved"_s) + u": "_s + QDir::toNativeSeparators(path));
            emit pdfFinished(path);
        },
        this);
}

} // namespace numerology
