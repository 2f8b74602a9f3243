/*
 * Turns calculation results into values that QML can read. A toQml() overload copies the result
 * struct whole into its Value type; the lists, optionals and nested structs inside stay as they
 * are until QML reads the property, when a getter converts them. The small templates hold the
 * shared rules, so an absent value becomes null and a list becomes an array in the same way
 * everywhere. checkContextFromQml() is the one way back.
 */
#include "app/engine_values.h"

namespace numerology {

namespace {

// A variant holding nullptr arrives in script as null; a default-built QVariant would arrive as
// undefined and fail a strict test against null.
QVariant null()
{
    return QVariant::fromValue(nullptr);
}

// Value is named by the caller and Item is deduced. Value{item} fills the base part of the Value
// struct, which works only while that struct stays an aggregate: a constructor or a private data
// member in it would break the build. Order is kept, and no items give an empty array, not null.
template <typename Value, typename Item> QVariantList valueList(const std::vector<Item>& items)
{
    QVariantList out;
    out.reserve(qsizetype(items.size()));
    for (const Item& item : items)
        out.append(QVariant::fromValue(Value{item}));
    return out;
}

// Works for a container of another type too, as long as it has size() and its elements convert to
// int.
template <typename Numbers> QVariantList intList(const Numbers& numbers)
{
    QVariantList out;
    out.reserve(qsizetype(numbers.size()));
    for (int n : numbers)
        out.append(n);
    return out;
}

QVariantList textList(const QStringList& texts)
{
    QVariantList out;
    out.reserve(texts.size());
    for (const QString& text : texts)
        out.append(text);
    return out;
}

// Tests for presence, not for the value: an optional holding 0 gives 0, and only an empty one
// gives null.
template <typename T> QVariant optionalValue(const std::optional<T>& value)
{
    return value ? QVariant(*value) : null();
}

} // namespace

QVariant PlaneReadingValue::remedyValue() const
{
    return optionalValue(remedy);
}

QVariantList GridReadingsValue::numbersValue() const
{
    return valueList<NumberReadingValue>(numbers);
}

QVariantList GridReadingsValue::arrowsValue() const
{
    return valueList<ArrowReadingValue>(arrows);
}

QVariantList GridReadingsValue::horizontalValue() const
{
    return valueList<PlaneReadingValue>(horizontal);
}

QVariantList GridReadingsValue::verticalValue() const
{
    return valueList<PlaneReadingValue>(vertical);
}

QVariantList GridReadingsValue::diagonalValue() const
{
    return valueList<PlaneReadingValue>(diagonal);
}

QVariantList LoshuGridValue::countsValue() const
{
    return intList(counts);
}

QVariantList LoshuGridValue::presentValue() const
{
    return intList(present);
}

QVariantList LoshuGridValue::missingValue() const
{
    return intList(missing);
}

QVariantList LoshuGridValue::strengthsValue() const
{
    return textList(strengths);
}

QVariantList LoshuGridValue::weaknessesValue() const
{
    return textList(weaknesses);
}

// The braces copy the plain readings into the base part of the Value type, so the caller gets its
// own copy.
GridReadingsValue LoshuGridValue::readingsValue() const
{
    return {readings};
}

// The QVariant around each row is needed, because appending a list to a QVariantList joins its
// elements on. Rows {1, 5} and {6} become [[1, 5], [6]]; without the wrapper they would become [1,
// 5, 6].
QVariantList TriangleValue::rowsValue() const
{
    QVariantList out;
    out.reserve(qsizetype(rows.size()));
    for (const std::vector<int>& row : rows)
        out.append(QVariant(intList(row)));
    return out;
}

TriangleValue TriangleReadingValue::triangleValue() const
{
    return {triangle};
}

QVariantList TriangleReadingValue::recurringValue() const
{
    return intList(recurring);
}

QVariantList KarmicValue::debtsValue() const
{
    return valueList<KarmicDebtValue>(debts);
}

QVariantList KarmicValue::lessonsValue() const
{
    return valueList<KarmicLessonValue>(lessons);
}

QVariantList LuckyTargetsValue::targetsValue() const
{
    return intList(targets);
}

QVariantList WordPlanetsValue::lettersValue() const
{
    return valueList<LetterPlanetValue>(letters);
}

QVariantList NameLetterPlanetsValue::wordsValue() const
{
    return valueList<WordPlanetsValue>(words);
}

QVariant NameLetterPlanetsValue::planetValue() const
{
    return optionalValue(planet);
}

QVariantList NameLetterPlanetsValue::mixValue() const
{
    return valueList<PlanetMixValue>(mix);
}

QVariantList NameCorrectionValue::targetsValue() const
{
    return intList(targets);
}

QVariantList CompatibilityValue::factorsValue() const
{
    return valueList<CompatibilityFactorValue>(factors);
}

QVariantList MonthForecastValue::rowsValue() const
{
    return valueList<ForecastMonthValue>(rows);
}

QVariant StageValue::toValue() const
{
    return optionalValue(to);
}

QVariantList PinnaclesValue::stagesValue() const
{
    return valueList<StageValue>(stages);
}

QVariantList CheckContextValue::luckyValue() const
{
    return intList(lucky);
}

QVariantList CheckContextValue::missingValue() const
{
    return intList(missing);
}

QVariant CheckContextValue::nameRootValue() const
{
    return optionalValue(nameRoot);
}

// The flag decides, not the contents of alignment, so a row that was not counted cannot show a
// total that means nothing.
QVariant CheckRowValue::alignmentValue() const
{
    return counted ? QVariant::fromValue(AlignmentValue{alignment}) : null();
}

QVariantList CheckRowValue::notesValue() const
{
    return valueList<CheckNoteValue>(notes);
}

namespace {

// The Value type named here is the type the variant carries, and so decides which properties QML
// finds.
template <typename Value, typename Result> QVariant value(const Result& result)
{
    return QVariant::fromValue(Value{result});
}

// The row is copied, so the value in QML does not depend on how long the pointer stays good.
template <typename Value, typename Row> QVariant rowValue(const Row* row)
{
    return row ? value<Value>(*row) : null();
}

} // namespace

QVariant toQml(const FullReading& r)
{
    return value<FullReadingValue>(r);
}

QVariant toQml(const MeaningRow* row)
{
    return rowValue<MeaningRowValue>(row);
}

QVariant toQml(const VedicRow* row)
{
    return rowValue<VedicRowValue>(row);
}

QVariant toQml(const LoshuGrid& g)
{
    return value<LoshuGridValue>(g);
}

QVariant toQml(const TriangleReading& r)
{
    return value<TriangleReadingValue>(r);
}

QVariant toQml(const MonthForecast& f)
{
    return value<MonthForecastValue>(f);
}

QVariant toQml(const Pinnacles& p)
{
    return value<PinnaclesValue>(p);
}

QVariant toQml(const NameLetterPlanets& p)
{
    return value<NameLetterPlanetsValue>(p);
}

QVariant toQml(const NameLuck& l)
{
    return value<NameLuckValue>(l);
}

QVariant toQml(const MobileNumber& m)
{
    return value<MobileNumberValue>(m);
}

QVariant toQml(const BusinessName& b)
{
    return value<BusinessNameValue>(b);
}

QVariant toQml(const Compatibility& c)
{
    return value<CompatibilityValue>(c);
}

QVariant toQml(const LuckyTargets& l)
{
    return value<LuckyTargetsValue>(l);
}

QVariant toQml(const Alignment& a)
{
    return value<AlignmentValue>(a);
}

QVariant toQml(const NameCorrection& c)
{
    return value<NameCorrectionValue>(c);
}

QVariant toQml(const Karmic& k)
{
    return value<KarmicValue>(k);
}

// There is no enclosing struct for this result, so QML gets the array itself.
QVariant toQml(const std::vector<RemedyEntry>& remedies)
{
    return valueList<RemedyEntryValue>(remedies);
}

QVariant toQml(const CheckContext& c)
{
    return value<CheckContextValue>(c);
}

QVariant toQml(const CheckRow& r)
{
    return value<CheckRowValue>(r);
}

// An empty inner list is still appended, since the position in the outer array is the number. As
// in rowsValue(), each inner list is wrapped to keep it from being joined on.
QVariant chaldeanLettersToQml()
{
    QVariantList out;
    for (const QList<QChar>& letters : chaldeanLetters()) {
        QVariantList texts;
        for (QChar letter : letters)
            texts.append(QString(letter));
        out.append(QVariant(texts));
    }
    return out;
}

// The type must match exactly: null, undefined or a script object with the same property names
// gives the default context. On a match, the conversion keeps just the base part, which holds all
// the data.
CheckContext checkContextFromQml(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<CheckContextValue>()
               ? CheckContext(value.value<CheckContextValue>())
               : CheckContext{};
}

} // namespace numerology
