#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace numerology {

class AppContext;

class ReportActions;

/// The reading's share and PDF actions for QML. Dates travel as yyyy-MM-dd texts.
class ReportBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Report)
    QML_SINGLETON

public:
    explicit ReportBridge(AppContext& context, QObject* parent = nullptr);
    static ReportBridge* create(QQmlEngine* engine, QJSEngine* js);

    Q_INVOKABLE void share(const QString& name, const QString& dob);
    Q_INVOKABLE void downloadPdf(const QString& name, const QString& dob);
    Q_INVOKABLE QString readingText(const QString& name, const QString& dob) const;
    Q_INVOKABLE void copyText(const QString& text) const;
    /// Saves the reading as a .txt file beside the PDF reports and says where.
    Q_INVOKABLE void saveText(const QString& name, const QString& dob, const QString& text) const;

signals:
    void shareRequested(const QString& text, const QString& subject);

private:
    ReportActions& actions() const;
    AppContext& m_context;
};

} // namespace numerology
