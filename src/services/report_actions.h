#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

namespace numerology {

class Http;
class I18n;

/// The Reading tab's two ways out: the plain-text reading for sharing, and the PDF report that
/// the family web service renders.
class ReportActions : public QObject
{
    Q_OBJECT

public:
    using Opener = std::function<bool(const QString& path)>;

    ReportActions(Http& http, const I18n& i18n, QString serviceBase, QObject* parent = nullptr);

    /// Opens a saved file with the system's application for its type; true when it opened.
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    /// The folder the "TAVI Numerology" folder is made in; the Downloads folder by default.
    void setFolder(const QString& folder) { m_folder = folder; }
    /// The limit for the whole PDF answer; 60 seconds unless a test shortens it.
    static constexpr int defaultTimeoutMs = 60000;
    /// Largest report taken: a few pages with their fonts stay well below it.
    static constexpr qint64 pdfMaxBytes = 50 * 1024 * 1024;
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    QString readingText(const QString& name, const QDate& dob) const;
    static QString pdfFileName(const QString& name, const QDate& dob);

    /// Hands the reading to the share sheet (shareRequested); never fails.
    void shareReading(const QString& name, const QDate& dob);
    /// Fetches, saves and opens the PDF report, or shows one message.
    void downloadReportPdf(const QString& name, const QDate& dob);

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

    const I18n& m_i18n;
    QString m_base;
    QString m_folder;
    Opener m_opener;
    int m_timeoutMs = defaultTimeoutMs;
};

} // namespace numerology
