/*
 * Gives calculation results a form QML can read by property, without a QObject for each. A Value
 * type inherits its result struct and adds no data, so it can be brace-initialised from the result
 * and cut back to it without loss. Simple members are exposed directly with MEMBER; lists,
 * optionals and nested structs go through a getter that builds a fresh copy at each read. The
 * properties are CONSTANT because a value is a snapshot: a new calculation gives a new value, and
 * nothing signals a change.
 */
#pragma once

// The engine's results as QML values. Each type is its engine struct, seen through properties
// named exactly as the struct's members; lists cross as arrays, an absent value as null.

#include "engine/numerology.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>

namespace numerology {

/// The engine's Band enum in QML: Band.Favourable ... Band.Challenging.
namespace BandQml {
// An empty carrier for the QML name. QML_NAMESPACE_EXTENDED takes the enums from the meta object
// of the numerology namespace, so Band needs no QML registration where it is declared.
Q_NAMESPACE
QML_NAMED_ELEMENT(Band)
QML_NAMESPACE_EXTENDED(numerology)
} // namespace BandQml

// MEMBER reads the inherited field by its name, so a field renamed in FullReading must be renamed
// here too, or the generated code does not compile. A field added there stays invisible to QML
// until it gets a property.
struct FullReadingValue : FullReading
{
    Q_GADGET
    Q_PROPERTY(int lifePath MEMBER lifePath CONSTANT)
    Q_PROPERTY(int birthday MEMBER birthday CONSTANT)
    Q_PROPERTY(int expression MEMBER expression CONSTANT)
    Q_PROPERTY(int soulUrge MEMBER soulUrge CONSTANT)
    Q_PROPERTY(int personality MEMBER personality CONSTANT)
    Q_PROPERTY(int chaldean MEMBER chaldean CONSTANT)
    Q_PROPERTY(int maturity MEMBER maturity CONSTANT)
    Q_PROPERTY(int personalYear MEMBER personalYear CONSTANT)
    Q_PROPERTY(int year MEMBER year CONSTANT)
};

// The pointer overload of toQml() makes this, so script may get null in its place and must test
// before reading title or the rest.
struct MeaningRowValue : MeaningRow
{
    Q_GADGET
    Q_PROPERTY(int number MEMBER number CONSTANT)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString essence MEMBER essence CONSTANT)
    Q_PROPERTY(QString strengths MEMBER strengths CONSTANT)
    Q_PROPERTY(QString watch MEMBER watch CONSTANT)
    Q_PROPERTY(QString career MEMBER career CONSTANT)
    Q_PROPERTY(QString color MEMBER color CONSTANT)
    Q_PROPERTY(QString day MEMBER day CONSTANT)
};

// Like MeaningRowValue, this may be null in script. friendly and avoid are single texts, not
// number arrays, so script can show them but not walk them as lists of numbers.
struct VedicRowValue : VedicRow
{
    Q_GADGET
    Q_PROPERTY(int number MEMBER number CONSTANT)
    Q_PROPERTY(QString planet MEMBER planet CONSTANT)
    Q_PROPERTY(QString gem MEMBER gem CONSTANT)
    Q_PROPERTY(QString metal MEMBER metal CONSTANT)
    Q_PROPERTY(QString deity MEMBER deity CONSTANT)
    Q_PROPERTY(QString mantra MEMBER mantra CONSTANT)
    Q_PROPERTY(QString friendly MEMBER friendly CONSTANT)
    Q_PROPERTY(QString avoid MEMBER avoid CONSTANT)
};

struct NumberReadingValue : NumberReading
{
    Q_GADGET
    Q_PROPERTY(int n MEMBER n CONSTANT)
    Q_PROPERTY(int count MEMBER count CONSTANT)
    Q_PROPERTY(QString governs MEMBER governs CONSTANT)
    Q_PROPERTY(QString reading MEMBER reading CONSTANT)
};

// The list is converted without looking at present, so finding an arrow in it does not prove that
// the arrow is there; script has to read the flag.
struct ArrowReadingValue : ArrowReading
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool present MEMBER present CONSTANT)
    Q_PROPERTY(QString desc MEMBER desc CONSTANT)
};

// The remedy is optional, which QML cannot read directly, so a getter gives the value or null.
// Q_GADGET leaves private access in force, hence the public: before the getter, here and in the
// types below.
struct PlaneReadingValue : PlaneReading
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(bool complete MEMBER complete CONSTANT)
    Q_PROPERTY(QString reading MEMBER reading CONSTANT)
    Q_PROPERTY(QVariant remedy READ remedyValue CONSTANT)

public:
    QVariant remedyValue() const;
};

// Reached through the readings property of LoshuGridValue; it has no toQml() of its own. The three
// plane lists share one element type, so one QML delegate can show them all.
struct GridReadingsValue : GridReadings
{
    Q_GADGET
    Q_PROPERTY(QVariantList numbers READ numbersValue CONSTANT)
    Q_PROPERTY(QVariantList arrows READ arrowsValue CONSTANT)
    Q_PROPERTY(QVariantList horizontal READ horizontalValue CONSTANT)
    Q_PROPERTY(QVariantList vertical READ verticalValue CONSTANT)
    Q_PROPERTY(QVariantList diagonal READ diagonalValue CONSTANT)

public:
    // Each read builds the whole array again. A script loop that indexes the property 9 times
    // builds it 9 times, so keep the array in a variable first.
    QVariantList numbersValue() const;
    QVariantList arrowsValue() const;
    QVariantList horizontalValue() const;
    QVariantList verticalValue() const;
    QVariantList diagonalValue() const;
};

// counts is looked up by number, while present and missing list the numbers themselves. With two
// 1s and no 2, counts[1] is 2, counts[2] is 0, and 2 belongs in missing.
struct LoshuGridValue : LoshuGrid
{
    Q_GADGET
    /// Indexed by the number 1..9, as in the engine; index 0 is no cell of the grid.
    Q_PROPERTY(QVariantList counts READ countsValue CONSTANT)
    Q_PROPERTY(QVariantList present READ presentValue CONSTANT)
    Q_PROPERTY(QVariantList missing READ missingValue CONSTANT)
    Q_PROPERTY(QVariantList strengths READ strengthsValue CONSTANT)
    Q_PROPERTY(QVariantList weaknesses READ weaknessesValue CONSTANT)
    Q_PROPERTY(int destiny MEMBER destiny CONSTANT)
    Q_PROPERTY(numerology::GridReadingsValue readings READ readingsValue CONSTANT)

public:
    QVariantList countsValue() const;
    QVariantList presentValue() const;
    QVariantList missingValue() const;
    QVariantList strengthsValue() const;
    QVariantList weaknessesValue() const;
    // Copies all five lists of readings at each access, so a chain such as grid.readings.arrows
    // pays for the copy and then for the conversion.
    GridReadingsValue readingsValue() const;
};

// rows is an array of arrays, and each row keeps its own length, so script must ask each row for
// its length.
struct TriangleValue : Triangle
{
    Q_GADGET
    Q_PROPERTY(QVariantList rows READ rowsValue CONSTANT)
    Q_PROPERTY(int apex MEMBER apex CONSTANT)

public:
    QVariantList rowsValue() const;
};

// The triangle is lifted from the plain struct into TriangleValue so that triangle.rows and
// triangle.apex resolve in QML. TriangleValue has to be declared above, since the getter returns
// it by value.
struct TriangleReadingValue : TriangleReading
{
    Q_GADGET
    Q_PROPERTY(numerology::TriangleValue triangle READ triangleValue CONSTANT)
    Q_PROPERTY(bool apexIsBhagyank MEMBER apexIsBhagyank CONSTANT)
    Q_PROPERTY(bool apexIsMoolank MEMBER apexIsMoolank CONSTANT)
    Q_PROPERTY(bool apexMissingInGrid MEMBER apexMissingInGrid CONSTANT)
    Q_PROPERTY(QVariantList recurring READ recurringValue CONSTANT)

public:
    TriangleValue triangleValue() const;
    QVariantList recurringValue() const;
};

// Arrives as an element of the bare array that loshuRemedies() returns. The property here is
// spelled colour, while MeaningRowValue and LuckyTargetsValue have color; the wrong spelling reads
// as undefined in script, without an error.
struct RemedyEntryValue : RemedyEntry
{
    Q_GADGET
    Q_PROPERTY(int n MEMBER n CONSTANT)
    Q_PROPERTY(QString colour MEMBER colour CONSTANT)
    Q_PROPERTY(QString gem MEMBER gem CONSTANT)
    Q_PROPERTY(QString metal MEMBER metal CONSTANT)
    Q_PROPERTY(QString planet MEMBER planet CONSTANT)
    Q_PROPERTY(QString mantra MEMBER mantra CONSTANT)
    Q_PROPERTY(QString deity MEMBER deity CONSTANT)
    Q_PROPERTY(QString direction MEMBER direction CONSTANT)
};

// The number is called num here and in KarmicLessonValue, but n in RemedyEntryValue, so a delegate
// written for one does not fit the other.
struct KarmicDebtValue : KarmicDebt
{
    Q_GADGET
    Q_PROPERTY(int num MEMBER num CONSTANT)
    Q_PROPERTY(QString source MEMBER source CONSTANT)
    Q_PROPERTY(QString meaning MEMBER meaning CONSTANT)
};

struct KarmicLessonValue : KarmicLesson
{
    Q_GADGET
    Q_PROPERTY(int num MEMBER num CONSTANT)
    Q_PROPERTY(QString meaning MEMBER meaning CONSTANT)
};

// Without debts or lessons the arrays have length 0 and are not null, so script can loop over them
// untested.
struct KarmicValue : Karmic
{
    Q_GADGET
    Q_PROPERTY(QVariantList debts READ debtsValue CONSTANT)
    Q_PROPERTY(QVariantList lessons READ lessonsValue CONSTANT)

public:
    QVariantList debtsValue() const;
    QVariantList lessonsValue() const;
};

// targets has the form that alignName() and alignNumber() take, so it can be handed back to them
// as it is.
struct LuckyTargetsValue : LuckyTargets
{
    Q_GADGET
    Q_PROPERTY(int moolank MEMBER moolank CONSTANT)
    Q_PROPERTY(int bhagyank MEMBER bhagyank CONSTANT)
    Q_PROPERTY(QVariantList targets READ targetsValue CONSTANT)
    Q_PROPERTY(QString color MEMBER color CONSTANT)
    Q_PROPERTY(QString planet MEMBER planet CONSTANT)

public:
    QVariantList targetsValue() const;
};

// The letter is turned into a one-character QString, so script gets ordinary text it can join and
// compare.
struct LetterPlanetValue : LetterPlanet
{
    Q_GADGET
    Q_PROPERTY(QString letter READ letterValue CONSTANT)
    Q_PROPERTY(int n MEMBER n CONSTANT)
    Q_PROPERTY(QString planet MEMBER planet CONSTANT)

public:
    QString letterValue() const { return QString(letter); }
};

// The middle level of a name: words[0].letters[0].letter walks from the whole name through a word
// to a letter. total and root here belong to the word; those of NameLetterPlanetsValue belong to
// the name.
struct WordPlanetsValue : WordPlanets
{
    Q_GADGET
    Q_PROPERTY(QString word MEMBER word CONSTANT)
    Q_PROPERTY(QVariantList letters READ lettersValue CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(int root MEMBER root CONSTANT)

public:
    QVariantList lettersValue() const;
};

struct PlanetMixValue : PlanetMix
{
    Q_GADGET
    Q_PROPERTY(int n MEMBER n CONSTANT)
    Q_PROPERTY(QString planet MEMBER planet CONSTANT)
    Q_PROPERTY(int count MEMBER count CONSTANT)
};

// planet can be null, unlike the planet texts of the letters and the mix, so script tests it
// before showing it.
struct NameLetterPlanetsValue : NameLetterPlanets
{
    Q_GADGET
    Q_PROPERTY(QVariantList words READ wordsValue CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(int root MEMBER root CONSTANT)
    Q_PROPERTY(QVariant planet READ planetValue CONSTANT)
    Q_PROPERTY(QVariantList mix READ mixValue CONSTANT)

public:
    QVariantList wordsValue() const;
    QVariant planetValue() const;
    QVariantList mixValue() const;
};

// Serves twice: as the result of alignName() and alignNumber(), and inside CheckRowValue, where it
// may be null. The band keeps its enum type, so script compares it with Band values and not with a
// text.
struct AlignmentValue : Alignment
{
    Q_GADGET
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(int root MEMBER root CONSTANT)
    Q_PROPERTY(QString verdict MEMBER verdict CONSTANT)
    Q_PROPERTY(numerology::Band band MEMBER band CONSTANT)
    Q_PROPERTY(bool aligned MEMBER aligned CONSTANT)
};

// The two roots are separate fields, so a screen must choose which one it shows next to targets.
struct NameCorrectionValue : NameCorrection
{
    Q_GADGET
    Q_PROPERTY(int chaldeanRoot MEMBER chaldeanRoot CONSTANT)
    Q_PROPERTY(int expressionRoot MEMBER expressionRoot CONSTANT)
    Q_PROPERTY(int driver MEMBER driver CONSTANT)
    Q_PROPERTY(int conductor MEMBER conductor CONSTANT)
    Q_PROPERTY(QVariantList targets READ targetsValue CONSTANT)
    Q_PROPERTY(bool aligned MEMBER aligned CONSTANT)
    Q_PROPERTY(QString tip MEMBER tip CONSTANT)

public:
    QVariantList targetsValue() const;
};

struct NameLuckValue : NameLuck
{
    Q_GADGET
    Q_PROPERTY(int expression MEMBER expression CONSTANT)
    Q_PROPERTY(int lifePath MEMBER lifePath CONSTANT)
    Q_PROPERTY(bool aligned MEMBER aligned CONSTANT)
    Q_PROPERTY(QString friendly MEMBER friendly CONSTANT)
};

// businessName() gets no birth date, so there is no aligned flag here as in AlignmentValue, nor a
// harmony flag as in MobileNumberValue.
struct BusinessNameValue : BusinessName
{
    Q_GADGET
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(int root MEMBER root CONSTANT)
    Q_PROPERTY(QString verdict MEMBER verdict CONSTANT)
    Q_PROPERTY(numerology::Band band MEMBER band CONSTANT)
};

// digits is an int and not a text, so a screen that shows the number as typed has to keep that
// text itself.
struct MobileNumberValue : MobileNumber
{
    Q_GADGET
    Q_PROPERTY(int digits MEMBER digits CONSTANT)
    Q_PROPERTY(int total MEMBER total CONSTANT)
    Q_PROPERTY(int root MEMBER root CONSTANT)
    Q_PROPERTY(QString verdict MEMBER verdict CONSTANT)
    Q_PROPERTY(numerology::Band band MEMBER band CONSTANT)
    Q_PROPERTY(bool harmony MEMBER harmony CONSTANT)
};

struct CompatibilityFactorValue : CompatibilityFactor
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(double w MEMBER w CONSTANT)
    Q_PROPERTY(int a MEMBER a CONSTANT)
    Q_PROPERTY(int b MEMBER b CONSTANT)
    Q_PROPERTY(double s MEMBER s CONSTANT)
    Q_PROPERTY(int pct MEMBER pct CONSTANT)
};

// hasNames travels with the score, so a screen can tell from the result alone whether names took
// part.
struct CompatibilityValue : Compatibility
{
    Q_GADGET
    Q_PROPERTY(int score MEMBER score CONSTANT)
    Q_PROPERTY(numerology::Band band MEMBER band CONSTANT)
    Q_PROPERTY(QVariantList factors READ factorsValue CONSTANT)
    Q_PROPERTY(bool hasNames MEMBER hasNames CONSTANT)

public:
    QVariantList factorsValue() const;
};

struct ForecastMonthValue : ForecastMonth
{
    Q_GADGET
    Q_PROPERTY(QString month MEMBER month CONSTANT)
    Q_PROPERTY(int num MEMBER num CONSTANT)
    Q_PROPERTY(QString note MEMBER note CONSTANT)
};

// curMonth is an int, but month in each row is a text, so comparing the two directly in script
// does not find the current row.
struct MonthForecastValue : MonthForecast
{
    Q_GADGET
    Q_PROPERTY(QVariantList rows READ rowsValue CONSTANT)
    Q_PROPERTY(int personalYear MEMBER personalYear CONSTANT)
    Q_PROPERTY(int curMonth MEMBER curMonth CONSTANT)
    Q_PROPERTY(int curDay MEMBER curDay CONSTANT)
    Q_PROPERTY(QString curMonthNote MEMBER curMonthNote CONSTANT)
    Q_PROPERTY(QString curDayNote MEMBER curDayNote CONSTANT)

public:
    QVariantList rowsValue() const;
};

// to may be null, and script counts null as 0 in arithmetic: with from at 60, to - from gives -60
// and no error. Test for null before calculating.
struct StageValue : Stage
{
    Q_GADGET
    Q_PROPERTY(int stage MEMBER stage CONSTANT)
    Q_PROPERTY(int from MEMBER from CONSTANT)
    Q_PROPERTY(QVariant to READ toValue CONSTANT)
    Q_PROPERTY(QString age MEMBER age CONSTANT)
    Q_PROPERTY(int pinnacle MEMBER pinnacle CONSTANT)
    Q_PROPERTY(int challenge MEMBER challenge CONSTANT)
    Q_PROPERTY(QString pinnacleTheme MEMBER pinnacleTheme CONSTANT)
    Q_PROPERTY(QString challengeTheme MEMBER challengeTheme CONSTANT)

public:
    QVariant toValue() const;
};

// Holds a single list but is still a struct, so script reads stages from it and cannot loop over
// the value itself.
struct PinnaclesValue : Pinnacles
{
    Q_GADGET
    Q_PROPERTY(QVariantList stages READ stagesValue CONSTANT)

public:
    QVariantList stagesValue() const;
};

// Makes the round trip: script keeps the value from checkContext() and passes it whole to
// checkRow(). An object rebuilt in script from lucky and missing has another type and counts as an
// empty context.
struct CheckContextValue : CheckContext
{
    Q_GADGET
    Q_PROPERTY(QVariantList lucky READ luckyValue CONSTANT)
    Q_PROPERTY(QVariantList missing READ missingValue CONSTANT)
    Q_PROPERTY(QVariant nameRoot READ nameRootValue CONSTANT)
    Q_PROPERTY(bool hasDate MEMBER hasDate CONSTANT)

public:
    QVariantList luckyValue() const;
    QVariantList missingValue() const;
    // Null means that there is no root, which is not the same as a root of 0; a plain truth test
    // in script mixes the two.
    QVariant nameRootValue() const;
};

struct CheckNoteValue : CheckNote
{
    Q_GADGET
    Q_PROPERTY(bool good MEMBER good CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
};

struct CheckRowValue : CheckRow
{
    Q_GADGET
    Q_PROPERTY(bool counted MEMBER counted CONSTANT)
    /// Null for an item with nothing to count.
    Q_PROPERTY(QVariant alignment READ alignmentValue CONSTANT)
    Q_PROPERTY(QVariantList notes READ notesValue CONSTANT)

public:
    // Reading alignment.total on a null throws a TypeError in script, so test counted or the null
    // first.
    QVariant alignmentValue() const;
    QVariantList notesValue() const;
};

// Each engine result as the value QML receives; a missing row is null.
QVariant toQml(const FullReading& r);
// A literal nullptr fits this overload and the next equally well and does not compile; pass a
// typed pointer.
QVariant toQml(const MeaningRow* row);
QVariant toQml(const VedicRow* row);
// Copies the grid, so the value stays usable in QML after the argument is gone. The other
// reference overloads do the same.
QVariant toQml(const LoshuGrid& g);
QVariant toQml(const TriangleReading& r);
QVariant toQml(const MonthForecast& f);
QVariant toQml(const Pinnacles& p);
QVariant toQml(const NameLetterPlanets& p);
QVariant toQml(const NameLuck& l);
QVariant toQml(const MobileNumber& m);
QVariant toQml(const BusinessName& b);
QVariant toQml(const Compatibility& c);
QVariant toQml(const LuckyTargets& l);
QVariant toQml(const Alignment& a);
QVariant toQml(const NameCorrection& c);
QVariant toQml(const Karmic& k);
QVariant toQml(const std::vector<RemedyEntry>& remedies);
// The inverse is checkContextFromQml(); a field added to CheckContext crosses both ways even
// without a property.
QVariant toQml(const CheckContext& c);
QVariant toQml(const CheckRow& r);
/// The letters of each number 1..9 as lists of one-letter texts; index 0 is an empty list.
QVariant chaldeanLettersToQml();
/// The context a screen got from toQml and hands back; anything else is an empty context.
CheckContext checkContextFromQml(const QVariant& value);

} // namespace numerology
