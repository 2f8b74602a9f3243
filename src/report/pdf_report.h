#pragma once

#include "engine/numerology.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <utility>

namespace numerology {

class NumStore;

/// What the report is made of: the person and what the practitioner entered for them.
struct ReportInput
{
    QString name;
    QDate dob;
    /// The six identifiers by key, in their fixed order.
    QList<std::pair<QString, QString>> ids;
    int forecastYear = 0;
    QString mobileInput, businessInput;
    QString nameB;
    /// Invalid when there is no second person.
    QDate dobB;
    /// The day the report is made: its date, this month's and today's personal numbers.
    QDate today;
};

/// The report of this name and date of birth with the rest taken from the store.
ReportInput reportInput(const NumStore& store, const QString& name, const QDate& dob,
                        const QDate& today);

/// The whole report as a PDF document: A4 pages, each with the person's header and its page
/// number, the sections in the order of the app's tabs, every text through t. Empty when the
/// PDF could not be written.
QByteArray makeReportPdf(const ReportInput& input, const Translate& t);

/// The report's text as it is laid out on the pages, without the page headers and footers.
QString reportText(const ReportInput& input, const Translate& t);

} // namespace numerology
