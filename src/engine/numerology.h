#pragma once

// The numerology engine: pure functions of a name and/or a date of birth.
// Everything here is Qt Core only: no files, no network, no clock except in the
// thin wrappers marked "reads the local clock".

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace numerology {

// The namespace carries the meta-object of Band, so QML and test tables can name its values.
Q_NAMESPACE

/// Translation lookup used by the texts the engine assembles; identity by default.
using Translate = std::function<QString(const QString&)>;
QString identityTranslate(const QString& text);

// ---- Dates as written ---------------------------------------------------------------------

/// The eight digits the numbers of a date of birth are summed from: ddmmyyyy, the year's
/// absolute value padded to four digits.
QString _ddmmyyyy(const QDate& date);
/// yyyy-MM-dd with the year as its plain number (987-09-05), for texts and service requests.
QString _iso(const QDate& date);
/// dd-MM-yyyy with the year as its plain number.
QString _dmy(const QDate& date);
/// yyyy-MM-dd with the year padded to four digits, as the store keeps dates; empty when invalid.
QString isoDate(const QDate& date);
/// The date of a yyyy-MM-dd text; invalid for anything else.
QDate dateFromIso(const QString& iso);
/// dd/MM/yyyy with the year as its plain number, as the screens show dates; empty when invalid.
QString shownDate(const QDate& date);

// ---- Reduction, letters and core numbers -------------------------------------------------

inline constexpr std::array<int, 3> masterNumbers{11, 22, 33};

int reduceNum(qint64 n, bool keepMaster = true);
int _b(qint64 n);
int _sumDigits(const QString& digits);
QString _letters(const QString& text);
/// Pythagorean value of an upper-case letter A-Z; 0 for anything else.
int _pyth(QChar letter);
bool isVowel(QChar letter);

enum class LetterSet { All, Vowels, Consonants };
/// Unreduced sum of the Pythagorean values of a name's letters A-Z.
qint64 pythagoreanSum(const QString& name, LetterSet set);

int lifePath(const QDate& dob);
int conductor(const QDate& dob);
int birthdayNumber(const QDate& dob);
int driver(const QDate& dob);
int expressionNumber(const QString& name);
int soulUrge(const QString& name);
int personality(const QString& name);
int maturityNumber(const QString& name, const QDate& dob);

// ---- Meaning and Vedic tables ------------------------------------------------------------

struct MeaningRow
{
    int number;
    QString title, essence, strengths, watch, career, color, day;
};

struct VedicRow
{
    int number;
    QString planet, gem, metal, deity, mantra, friendly, avoid;
};

/// The twelve meaning rows (1-9, 11, 22, 33) in ascending order.
const std::vector<MeaningRow>& meaningTable();
/// The nine Vedic rows (1-9).
const std::vector<VedicRow>& vedicTable();
/// nullptr when there is no row (0 reduces to nothing readable).
const MeaningRow* meaning(qint64 n);
const VedicRow* vedic(qint64 n);

// ---- Lo Shu grid and readings ------------------------------------------------------------

struct Arrow
{
    std::array<int, 3> numbers;
    QString name;
    /// What a complete arrow says, and the lesson of a wholly empty one.
    QString strength, lesson;
};
const std::vector<Arrow>& arrowTable();

struct NumberReading
{
    int n, count;
    QString governs, reading;
};

struct ArrowReading
{
    QString name;
    bool present;
    QString desc;
};

struct PlaneReading
{
    QString name;
    bool complete;
    QString reading;
    std::optional<QString> remedy;
};

struct GridReadings
{
    std::vector<NumberReading> numbers;
    std::vector<ArrowReading> arrows;
    std::vector<PlaneReading> horizontal, vertical, diagonal;
};

/// Counts indexed 1..9; index 0 is unused and always 0.
using DigitCounts = std::array<int, 10>;

struct LoshuGrid
{
    DigitCounts counts{};
    std::vector<int> present, missing;
    QStringList strengths, weaknesses;
    int destiny = 0;
    GridReadings readings;
};

inline constexpr std::array<std::array<int, 3>, 3> loshuLayout{{{4, 9, 2}, {3, 5, 7}, {8, 1, 6}}};

LoshuGrid loshuGrid(const QDate& dob);
GridReadings _gridReadings(const DigitCounts& counts);

// ---- Triangle ----------------------------------------------------------------------------

struct Triangle
{
    std::vector<std::vector<int>> rows;
    int apex = 0;
};

struct TriangleReading
{
    Triangle triangle;
    bool apexIsBhagyank = false, apexIsMoolank = false, apexMissingInGrid = false;
    std::vector<int> recurring;
};

Triangle triangulum(const QDate& dob);
TriangleReading triangulumReading(const QDate& dob);

// ---- Remedies, karmic lessons, lucky targets ---------------------------------------------

QString direction(int n);
/// The source labels, debt texts and lesson texts that karmic() can return.
QStringList karmicTexts();

struct RemedyEntry
{
    int n;
    QString colour, gem, metal, planet, mantra, deity, direction;
};

struct KarmicDebt
{
    int num;
    QString source, meaning;
};

struct KarmicLesson
{
    int num;
    QString meaning;
};

struct Karmic
{
    std::vector<KarmicDebt> debts;
    std::vector<KarmicLesson> lessons;
};

struct LuckyTargets
{
    int moolank = 0, bhagyank = 0;
    std::vector<int> targets;
    QString color, planet;
};

struct Lucky
{
    QString color, day;
    /// The whole Vedic row of the number's base digit; nullptr for 0.
    const VedicRow* vedic = nullptr;
};

std::vector<RemedyEntry> loshuRemedies(const std::vector<int>& missing);
Karmic karmic(const QString& name, const QDate& dob);
LuckyTargets luckyTargets(const QDate& dob);
Lucky lucky(qint64 n);

// ---- Chaldean ----------------------------------------------------------------------------

/// The Chaldean table in its own order (A I J Q Y, B K R, ...).
const std::vector<std::pair<QChar, int>>& chaldeanValues();
int chaldeanValue(QChar letter);
int chaldeanTotal(const QString& text);
/// Numbers 1..9 (index 1..9) to their letters in table order; 9 has none.
std::array<QList<QChar>, 10> chaldeanLetters();
int chaldeanName(const QString& name);
/// Short planet name of 1..9; empty for anything else.
QString numberPlanet(int n);

struct LetterPlanet
{
    QChar letter;
    int n;
    QString planet;
};

struct WordPlanets
{
    QString word;
    std::vector<LetterPlanet> letters;
    int total = 0, root = 0;
};

struct PlanetMix
{
    int n;
    QString planet;
    int count;
};

struct NameLetterPlanets
{
    std::vector<WordPlanets> words;
    int total = 0, root = 0;
    std::optional<QString> planet;
    std::vector<PlanetMix> mix;
};

NameLetterPlanets nameLetterPlanets(const QString& name);

// ---- Friendship, verdicts and alignment --------------------------------------------------

/// How a result is judged: a root (Favourable, Neutral, Caution) or a compatibility score
/// (Excellent, Strong, Workable, Challenging).
enum class Band { Favourable, Neutral, Caution, Excellent, Strong, Workable, Challenging };
Q_ENUM_NS(Band)

/// The band's English word as results carry it: lower case for a root's band ("favourable"),
/// capitalised for a score's ("Excellent").
QString bandText(Band band);

struct Verdict
{
    QString verdict;
    Band band;
};

/// The verdict of a root 1..9; a root of 0 (nothing to count) gets the neutral zero verdict.
const Verdict& rootVerdict(int root);

std::set<int> _friendlySet(qint64 n);
double _match(qint64 a, qint64 b);
std::set<int> harmonyGroup(int n);

struct Alignment
{
    int total = 0, root = 0;
    QString verdict;
    Band band = Band::Neutral;
    bool aligned = false;
};

struct NameCorrection
{
    int chaldeanRoot = 0, expressionRoot = 0, driver = 0, conductor = 0;
    std::vector<int> targets;
    bool aligned = false;
    QString tip;
};

/// Sum of the decimal digits 0-9 that stand anywhere in a text.
int digitSum(const QString& text);
Alignment alignName(const QString& text, const std::vector<int>& targets);
Alignment alignNumber(const QString& text, const std::vector<int>& targets);
NameCorrection nameCorrection(const QString& name, const QDate& dob);

// ---- Spelling suggestions ---------------------------------------------------------------

/// One small change to a name's spelling, at a letter of one word.
struct SpellingTweak
{
    enum class Kind {
        Double, ///< the letter written twice
        AddA,   ///< an "a" added after the letter
        AddH,   ///< an "h" added after the letter
        SwapIY, ///< an "i" written as "y", or a "y" as "i"
    };
    Kind kind;
    /// The word (0 = first) and the letter's index within that word as it was typed.
    int word = 0, at = 0;
};

struct SpellingSuggestion
{
    QString spelling;
    std::vector<SpellingTweak> tweaks;
    /// The changed letters in the spelling: start index and length of each, in order.
    std::vector<std::pair<int, int>> changed;
    int chaldeanTotal = 0, chaldeanRoot = 0;
    /// The Pythagorean expression number of the spelling, and whether it differs from the name's.
    int expression = 0;
    bool expressionChanges = false;
};

/// Spellings of the name, one or two tweaks away, whose Chaldean total reduces to one of the
/// person's lucky roots; fewest tweaks first, then tweaks in the given names before the last
/// word, then alphabetical; at most limit of them. Every word keeps its first letter; added
/// letters take the word's case. Empty when the name has no Latin letters.
std::vector<SpellingSuggestion> spellingSuggestions(const QString& name, const QDate& dob,
                                                    int limit);

// ---- Check tools: any words or numbers against a person ---------------------------------

struct CheckContext
{
    std::vector<int> lucky;   // ascending
    std::vector<int> missing; // the grid's missing numbers, when a date is given
    std::optional<int> nameRoot;
    bool hasDate = false;
};

struct CheckNote
{
    bool good;
    QString text;
};

struct CheckRow
{
    /// False for an item without any ASCII letter or digit: nothing to count.
    bool counted = false;
    Alignment alignment;
    /// The English texts; "{n}" in a note stands for the root and is filled in after translation.
    std::vector<CheckNote> notes;
};

/// The lucky set of a name and/or a date of birth (an invalid date means none).
CheckContext checkContext(const QString& name, const QDate& dob);
CheckRow checkRow(const QString& item, const CheckContext& context);

// ---- Name luck, business and mobile numbers ----------------------------------------------

struct NameLuck
{
    int expression = 0, lifePath = 0;
    bool aligned = false;
    QString friendly;
};

struct BusinessName
{
    int total = 0, root = 0;
    QString verdict;
    Band band = Band::Neutral;
};

struct MobileNumber
{
    int digits = 0, total = 0, root = 0;
    QString verdict;
    Band band = Band::Neutral;
    bool harmony = false;
};

NameLuck nameLuck(const QString& name, const QDate& dob);
BusinessName businessName(const QString& name);
MobileNumber mobileNumber(const QString& text, const QDate& dob);

// ---- Compatibility -----------------------------------------------------------------------

struct CompatibilityFactor
{
    QString name;
    double w;
    int a, b;
    double s;
    int pct;
};

struct Compatibility
{
    int score = 0;
    Band band = Band::Challenging;
    std::vector<CompatibilityFactor> factors;
    bool hasNames = false;
};

Band compatibilityBand(int score);
Compatibility compatibilityDeep(const QDate& dobA, const QDate& dobB, const QString& nameA,
                                const QString& nameB);

// ---- Personal cycles and forecast --------------------------------------------------------

QString cycleNote(int n);
/// The theme of a personal year; a master year takes the theme of its single digit.
QString yearTheme(int personalYear);
QString monthAbbreviation(int month);
QString pinnacleTheme(int n);
QString challengeTheme(int n);

int personalYear(const QDate& dob, qint64 year);
int personalMonth(const QDate& dob, qint64 year, int month);
int personalDay(const QDate& dob, const QDate& date);

struct ForecastMonth
{
    QString month;
    int num;
    QString note;
};

struct MonthForecast
{
    std::vector<ForecastMonth> rows;
    int personalYear = 0, curMonth = 0, curDay = 0;
    QString curMonthNote, curDayNote;
};

struct Stage
{
    int stage, from;
    std::optional<int> to;
    QString age;
    int pinnacle, challenge;
    QString pinnacleTheme, challengeTheme;
};

struct Pinnacles
{
    std::vector<Stage> stages;
};

MonthForecast monthForecast(const QDate& dob, qint64 year, const QDate& today);
/// Reads the local clock for the current month and day.
MonthForecast monthForecast(const QDate& dob, qint64 year);
Pinnacles pinnaclesChallenges(const QDate& dob);

// ---- Full reading and the plain-text report ----------------------------------------------

struct FullReading
{
    int lifePath, birthday, expression, soulUrge, personality, chaldean, maturity, personalYear,
        year;
};

FullReading fullReading(const QString& name, const QDate& dob, int currentYear);
/// Reads the local clock for the current year.
FullReading fullReading(const QString& name, const QDate& dob);

/// The eight-line shareable reading; appPageUrl is this app's page on the family web service.
QString readingText(const QString& name, const QDate& dob, const QString& appPageUrl,
                    const Translate& t = identityTranslate);

/// Every English text of the engine's tables that a screen passes through the translation
/// lookup, for the catalog's key inventory.
QStringList translatableTexts();

} // namespace numerology
