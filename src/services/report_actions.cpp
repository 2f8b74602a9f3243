/*
 * Turns a reading into text to share or into a saved PDF. A PDF request goes to the web service
 * through Http or straight to the local maker, and both routes meet in saveAndOpen, which writes
 * the file and tries the opener. When the service fails and a local maker is set, m_failed keeps
 * the name and date, so the message's action can make that same report later. Each route ends with
 * one pdfFinished, its path empty on failure.
 */
#include "services/report_actions.h"

#include "engine/numerology.h"
#include "i18n/i18n.h"
#include "services/http.h"
#include "services/messages.h"
#include "services/platform_io.h"
#include "services/service_routes.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

ReportActions::ReportActions(Http& http, const I18n& i18n, QString serviceBase, QObject* parent)
    : QObject(parent), m_http(http), m_i18n(i18n), m_base(std::move(serviceBase))
{}

void ReportActions::tell(const QString& text, int durationMs)
{
    emit message(text, durationMs, {}, {});
}

QString ReportActions::readingText(const QString& name, const QDate& dob) const
{
    return numerology::readingText(name, dob, routes::thisAppPage(m_base),
                                   [this](const QString& s) { return m_i18n.t(s); });
}

QString ReportActions::pdfFileName(const QString& name, const QDate& dob)
{
    // A run of other characters becomes one hyphen, so "Anna & Lee" gives "Anna-Lee"; a name
    // without ASCII letters or digits shrinks to a single hyphen.
    static const QRegularExpression others(u"[^A-Za-z0-9]+"_s);
    QString part = name.trimmed();
    part.replace(others, u"-"_s);
    return u"numerology-"_s + part + u"-"_s + _iso(dob) + u".pdf"_s;
}

void ReportActions::shareReading(const QString& name, const QDate& dob)
{
    emit shareRequested(readingText(name, dob), m_i18n.t(u"Numerology reading"_s));
}

bool ReportActions::noService(const QString& base)
{
    const QString host = QUrl(base).host();
    // The dot matters: "app.invalid" matches, "notinvalid" does not. A base without a host counts
    // as having a service.
    return host == u"invalid"_s || host.endsWith(u".invalid"_s);
}

void ReportActions::downloadReportPdf(const QString& name, const QDate& dob)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        tell(m_i18n.t(u"Enter a name first."_s), standardMessageMs);
        emit pdfFinished({});
        return;
    }
    // Without a maker even an .invalid base goes on to the request, so the user still gets the
    // failure message.
    if (m_localMaker && noService(m_base)) {
        makeReportHere(name, dob);
        return;
    }
    tell(m_i18n.t(u"Preparing the PDF…"_s), 2000);

    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(routes::pdfReport(m_base));
    request.addHeader("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
    const QString lang = m_i18n.appLang();
    if (lang != u"en"_s)
        request.addHeader("Cookie", "lang=" + lang.toUtf8());
    request.body = Http::formBody({{u"name"_s, trimmed}, {u"dob"_s, _iso(dob)}});
    request.timeoutMs = m_timeoutMs;
    request.maxBytes = pdfMaxBytes;

    // The callback uses this, so this is also passed as owner and nothing runs after its
    // destruction. Name and date are captured as copies because the caller's references may end
    // before the answer.
    m_http.send(
        request,
        [this, name, dob](const HttpResponse& r) {
            if (!r.completed) {
                serviceFailed(m_i18n.t(u"Could not reach TAVI — check your internet connection."_s),
                              name, dob);
                return;
            }
            // For Http a 404, or a 200 with an HTML page, is a completed answer, so both status
            // and type are checked before the bytes are saved as a PDF.
            if (r.status != 200 || !r.header("content-type").contains("pdf")) {
                serviceFailed(m_i18n.t(u"Could not make the PDF. Please try again."_s), name, dob);
                return;
            }
            // The report arrived: a failure from here on is the saving's, not the service's.
            saveAndOpen(pdfFileName(name, dob), r.body);
        },
        this);
}

void ReportActions::serviceFailed(const QString& text, const QString& name, const QDate& dob)
{
    if (m_localMaker) {
        // Set before the message goes out, since a directly connected slot may call
        // makeFailedReportHere at once. A later failure replaces the pair.
        m_failed = std::pair(name, dob);
        emit message(text, actionMessageMs, m_i18n.t(u"Make it on this computer"_s),
                     QLatin1String(localReportAction));
    } else {
        tell(text, standardMessageMs);
    }
    emit pdfFinished({});
}

void ReportActions::makeFailedReportHere()
{
    // The exchange empties m_failed first, so choosing the action twice makes one report.
    if (const auto failed = std::exchange(m_failed, std::nullopt))
        makeReportHere(failed->first, failed->second);
}

void ReportActions::makeReportHere(const QString& name, const QDate& dob)
{
    const QByteArray pdf = m_localMaker ? m_localMaker(name, dob) : QByteArray();
    if (pdf.isEmpty()) {
        tell(m_i18n.t(u"Could not make the PDF. Please try again."_s), standardMessageMs);
        emit pdfFinished({});
        return;
    }
    saveAndOpen(pdfFileName(name, dob), pdf);
}

QString ReportActions::saveFile(const QString& fileName, const QByteArray& bytes) const
{
    return platform_io::saveInAppFolder(m_folder, fileName, bytes);
}

void ReportActions::saveAndOpen(const QString& fileName, const QByteArray& bytes)
{
    const QString path = saveFile(fileName, bytes);
    if (path.isEmpty()) {
        tell(m_i18n.t(u"Could not save the PDF."_s), standardMessageMs);
        emit pdfFinished({});
        return;
    }
    // A file that opens needs no message; the path is shown when no opener is set or it returns
    // false.
    if (!m_opener || !m_opener(path))
        tell(m_i18n.t(u"Saved"_s) + u": "_s + QDir::toNativeSeparators(path), standardMessageMs);
    emit pdfFinished(path);
}

} // namespace numerology
