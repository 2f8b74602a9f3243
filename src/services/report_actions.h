#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace numerology {

class Http;
class I18n;

/// The Reading tab's two ways out: the plain-text reading for sharing, and the PDF report that
/// the family web service renders, or this computer when there is no service.
class ReportActions : public QObject
{
    Q_OBJECT

public:
    using Opener = std::function<bool(const QString& path)>;
    /// Makes the report on this computer: PDF bytes, empty when it could not be made.
    using LocalMaker = std::function<QByteArray(const QString& name, const QDate& dob)>;
    /// The message action that makes the report here after the service failed.
    static constexpr const char* localReportAction = "pdf.local";
    /// How long a failure with that action stays, so there is time to choose it.
    static constexpr int actionMessageMs = 12000;

    ReportActions(Http& http, const I18n& i18n, QString serviceBase, QObject* parent = nullptr);

    /// Opens a saved file with the system's application for its type; true when it opened.
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    /// Without a service the report is made here at once; with one, it is offered when the
    /// service fails.
    void setLocalMaker(LocalMaker maker) { m_localMaker = std::move(maker); }
    /// The folder the "TAVI Numerology" folder is made in; the Downloads folder by default.
    void setFolder(const QString& folder) { m_folder = folder; }
    /// Saves a file of the reading beside the reports; its path, empty when it failed.
    QString saveFile(const QString& fileName, const QByteArray& bytes) const;
    /// The limit for the whole PDF answer; 60 seconds unless a test shortens it.
    static constexpr int defaultTimeoutMs = 60000;
    /// Largest report taken: a few pages with their fonts stay well below it.
    static constexpr qint64 pdfMaxBytes = 50 * 1024 * 1024;
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    QString readingText(const QString& name, const QDate& dob) const;
    static QString pdfFileName(const QString& name, const QDate& dob);

    /// Hands the reading to the share sheet (shareRequested); never fails.
    void shareReading(const QString& name, const QDate& dob);
    /// Fetches, saves and opens the PDF report, or shows one message. A build without a
    /// service makes the report on this computer instead.
    void downloadReportPdf(const QString& name, const QDate& dob);
    /// Makes, saves and opens the report on this computer, under the service report's name.
    void makeReportHere(const QString& name, const QDate& dob);
    /// The same for the person whose request last failed; nothing when none did.
    void makeFailedReportHere();
    /// A base under the reserved .invalid domain: the build has no service to ask.
    static bool noService(const QString& base);

signals:
    void shareRequested(const QString& text, const QString& subject);
    /// A message for the user.
    void message(const QString& text, int durationMs, const QString& actionText,
                 const QString& actionId);
    /// The request of a PDF has ended (saved or not); for tests and the busy state.
    void pdfFinished(const QString& savedPath);

private:
    Http& m_http;
    void tell(const QString& text, int durationMs);
    /// A failure of the service; the report can still be made here when a maker is set.
    void serviceFailed(const QString& text, const QString& name, const QDate& dob);
    /// Saves the report's bytes under its file name, opens it, and says what happened.
    void saveAndOpen(const QString& fileName, const QByteArray& bytes);

    const I18n& m_i18n;
    QString m_base;
    QString m_folder;
    Opener m_opener;
    LocalMaker m_localMaker;
    std::optional<std::pair<QString, QDate>> m_failed;
    int m_timeoutMs = defaultTimeoutMs;
};

} // namespace numerology
