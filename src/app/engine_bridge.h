#pragma once

#include "engine/numerology.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace numerology {

/// The engine's results for QML, as the values of engine_values.h. Dates travel as yyyy-MM-dd
/// texts.
class EngineBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Engine)
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QVariant fullReading(const QString& name, const QString& dob) const;
    Q_INVOKABLE QVariant meaning(int n) const;
    Q_INVOKABLE QVariant vedic(int n) const;
    Q_INVOKABLE QVariant loshuGrid(const QString& dob) const;
    Q_INVOKABLE QVariant triangulumReading(const QString& dob) const;
    Q_INVOKABLE QVariant monthForecast(const QString& dob, int year) const;
    Q_INVOKABLE QVariant pinnaclesChallenges(const QString& dob) const;
    Q_INVOKABLE QString yearTheme(int personalYear) const;
    Q_INVOKABLE QVariant chaldeanLetters() const;
    Q_INVOKABLE QVariant nameLetterPlanets(const QString& name) const;
    Q_INVOKABLE QString numberPlanet(int n) const;
    Q_INVOKABLE QString direction(int n) const;
    Q_INVOKABLE int chaldeanName(const QString& name) const;
    Q_INVOKABLE QVariant nameLuck(const QString& name, const QString& dob) const;
    Q_INVOKABLE QVariant mobileNumber(const QString& text, const QString& dob) const;
    Q_INVOKABLE QVariant businessName(const QString& text) const;
    Q_INVOKABLE QVariant compatibilityDeep(const QString& dobA, const QString& dobB,
                                           const QString& nameA, const QString& nameB) const;
    Q_INVOKABLE QVariant luckyTargets(const QString& dob) const;
    Q_INVOKABLE QVariant alignName(const QString& text, const QVariantList& targets) const;
    Q_INVOKABLE QVariant alignNumber(const QString& text, const QVariantList& targets) const;
    Q_INVOKABLE QVariant nameCorrection(const QString& name, const QString& dob) const;
    Q_INVOKABLE QVariant karmic(const QString& name, const QString& dob) const;
    Q_INVOKABLE QVariant loshuRemedies(const QVariantList& missing) const;
    /// Lucky numbers, missing numbers and name root for the Check tools; dob may be empty.
    Q_INVOKABLE QVariant checkContext(const QString& name, const QString& dob) const;
    /// context is a value that checkContext returned.
    Q_INVOKABLE QVariant checkRow(const QString& item, const QVariant& context) const;
    /// The band's English word, as its chip shows it before capitalising and translating.
    Q_INVOKABLE QString bandText(numerology::Band band) const { return numerology::bandText(band); }
    Q_INVOKABLE int expressionNumber(const QString& name) const;
    Q_INVOKABLE int soulUrge(const QString& name) const;
    Q_INVOKABLE int personality(const QString& name) const;
    Q_INVOKABLE int driver(const QString& dob) const;
    /// A number reduced to one digit, masters included (11 gives 2).
    Q_INVOKABLE int baseDigit(int n) const { return _b(n); }
    Q_INVOKABLE int conductor(const QString& dob) const;
    /// dd/MM/yyyy for a yyyy-MM-dd text.
    Q_INVOKABLE QString shownDate(const QString& iso) const;
    Q_INVOKABLE bool validDate(int year, int month, int day) const;
    Q_INVOKABLE int daysInMonth(int year, int month) const;
    /// Monday = 1 ... Sunday = 7.
    Q_INVOKABLE int dayOfWeek(int year, int month, int day) const;
    Q_INVOKABLE QString isoDate(int year, int month, int day) const;
};

} // namespace numerology
