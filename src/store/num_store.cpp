/*
 * Holds the person being worked on, a second person, some inputs and a list of saved people, and
 * keeps them as one JSON document in Preferences. `init` loads the document through `fromJson`,
 * which leaves a list that `PeopleScan` has passed as raw bytes until `readSavedPeople` is called.
 * Setters compare, assign and then `commit`, which saves before it signals. Code that changes the
 * list must call `readSavedPeople` or clear the pending flag first, and `refreshPeople` before
 * saving, or the kept text of the list goes out stale. When Preferences calls the merger,
 * `mergeWith` joins the people on disk with those held here.
 */
#include "store/num_store.h"

#include "store/date_time_text.h"
#include "store/json_scan.h"
#include "store/preferences.h"

#include <QHash>
#include <QSet>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace numerology {

using Json = nlohmann::ordered_json;

namespace {

/// Thrown when a stored member has the wrong type; reading stops there.
struct FaultyMember
{
};

// The caller must have checked that `j` is a string: for other types nlohmann throws its own type
// error, which the handlers for `FaultyMember` do not catch.
QString str(const Json& j)
{
    return QString::fromStdString(j.get<std::string>());
}

/// A member that must be a string when present and not null.
std::optional<QString> optionalString(const Json& doc, const char* key)
{
    const auto it = doc.find(key);
    if (it == doc.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw FaultyMember{};
    return str(*it);
}

// An empty result means the member is absent or null. A text that is there but does not read as a
// date throws, so callers can tell "not given" from "unreadable".
std::optional<QDate> optionalDate(const Json& doc, const char* key)
{
    const std::optional<QString> text = optionalString(doc, key);
    if (!text)
        return std::nullopt;
    const std::optional<QDate> date = readDate(*text);
    if (!date)
        throw FaultyMember{};
    return date;
}

/// Any JSON value as text, as identifiers of saved people are taken over.
QString anyText(const Json& j)
{
    if (j.is_null())
        return {};
    if (j.is_string())
        return str(j);
    // Numbers, booleans and nested values keep their compact JSON spelling, so 42 becomes "42".
    // The replace handler swaps invalid UTF-8 for a replacement character where `dump` would
    // otherwise throw.
    return QString::fromStdString(j.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// Name and date are required and `ids` must be an object if given, while a `saved_at` of the wrong
// type is merely passed over. `PeopleScan::person` follows the same rules and has to change
// together with this.
NumProfile readProfile(const Json& j)
{
    if (!j.is_object())
        throw FaultyMember{};
    NumProfile p;
    const std::optional<QString> name = optionalString(j, "name");
    const std::optional<QDate> dob = optionalDate(j, "dob");
    if (!name || !dob)
        throw FaultyMember{};
    p.name = *name;
    p.dob = *dob;
    if (const auto ids = j.find("ids"); ids != j.end() && !ids->is_null()) {
        if (!ids->is_object())
            throw FaultyMember{};
        for (const auto& [key, value] : ids->items())
            p.ids.append({QString::fromStdString(key), anyText(value)});
    }
    // A missing or non-text save time leaves the person without one, and `savedLater` then ranks
    // them below a copy that has one.
    if (const auto at = j.find("saved_at"); at != j.end() && at->is_string())
        p.savedAt = readDateTime(str(*at));
    return p;
}

// The reverse of `readProfile`. Identifiers go out as texts, which is the form `PeopleScan::ids`
// can take back without the full reader.
Json profileJson(const NumProfile& p)
{
    Json ids = Json::object();
    for (const auto& [key, value] : p.ids)
        ids[key.toStdString()] = value.toStdString();
    Json out = Json::object();
    out["name"] = p.name.toStdString();
    out["dob"] = writeDate(p.dob).toStdString();
    out["ids"] = std::move(ids);
    // The member is written even without a save time, as null, which reads back as no save time.
    out["saved_at"] = p.savedAt ? Json(writeDateTime(*p.savedAt).toStdString()) : Json(nullptr);
    return out;
}

/// One saved entry and the same entry read back: same name, date and save time.
bool sameEntry(const NumProfile& a, const NumProfile& b)
{
    return a.name.toLower() == b.name.toLower() && a.dob == b.dob && a.savedAt == b.savedAt;
}

// Stricter than `sameEntry`: the case of the name and the identifiers count too, so `mergeWith`
// notices a list that differs only in those.
bool samePerson(const NumProfile& a, const NumProfile& b)
{
    return sameEntry(a, b) && a.name == b.name && a.ids == b.ids;
}

/// The later save of one person wins; an entry never saved from the clock loses.
bool savedLater(const NumProfile& a, const NumProfile& b)
{
    // Equal times give false, so on a tie the entry passed as `b` stays.
    return a.savedAt && (!b.savedAt || *a.savedAt > *b.savedAt);
}

/// The saved people of a list, up to the first faulty one.
QList<NumProfile> peopleOfList(const Json& list)
{
    QList<NumProfile> people;
    if (!list.is_array())
        return people;
    people.reserve(qsizetype(list.size()));
    // People appended before the throw are kept: if the third of five is faulty, the first two are
    // returned.
    try {
        for (const Json& p : list)
            people.append(readProfile(p));
    } catch (const FaultyMember&) {
    }
    return people;
}

/// The saved people of a stored document, up to the first faulty one.
QList<NumProfile> peopleOf(const Json& doc)
{
    const auto list = doc.find("people");
    return list == doc.end() ? QList<NumProfile>() : peopleOfList(*list);
}

/// A member that must be a string when present and not null, and must be present.
QString requiredString(const Json& doc, const char* key)
{
    const std::optional<QString> text = optionalString(doc, key);
    if (!text)
        throw FaultyMember{};
    return *text;
}

// Absent or null gives nothing; text and fractions throw. A year written as 2030.0 is a
// floating-point number to nlohmann and therefore counts as faulty.
std::optional<int> optionalInt(const Json& doc, const char* key)
{
    const auto it = doc.find(key);
    if (it == doc.end() || it->is_null())
        return std::nullopt;
    if (!it->is_number_integer())
        throw FaultyMember{};
    // Taken as 64 bits first, so that 3000000000 is seen to lie outside `int` and rejected instead
    // of being narrowed to another number.
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw FaultyMember{};
    return int(value);
}

/// Where the saved people lie in a stored document, found without reading them: the whole
/// document is checked to be JSON and every saved person to read back without fault, so the
/// list can be read later with the same result. Anything unusual is left to the full reader.
class PeopleScan : JsonScan
{
public:
    // Byte offsets from the opening bracket to just past the closing one. In {"people":[]} the
    // list begins at 10 and ends at 12, with a count of 0.
    struct Span
    {
        std::size_t begin = 0, end = 0;
        int count = 0;
    };

    // Runs with `m_out` null, so people are checked and counted but not kept. The result is empty
    // when the list is absent, given twice or not an array.
    static std::optional<Span> find(std::string_view text)
    {
        PeopleScan scan(text);
        return scan.document();
    }

    /// Reads a list of saved people that `find` has passed, as the full reader would, without
    /// building a document; empty when an entry holds what only the full reader takes (an
    /// identifier that is not a text, or one given twice).
    static std::optional<QList<NumProfile>> read(std::string_view list)
    {
        PeopleScan scan(list);
        QList<NumProfile> people;
        // Setting the output list turns the same walk from checking into collecting.
        scan.m_out = &people;
        int count = 0;
        scan.space();
        // A list that scans well but raised the flag is thrown away as a whole, so the caller
        // reads all of it again with the full reader and does not mix two results.
        if (scan.peek() != '[' || !scan.list(count) || scan.m_fullReadNeeded)
            return std::nullopt;
        return people;
    }

private:
    explicit PeopleScan(std::string_view text) : JsonScan(text) {}

    /// A checked literal's text, its escapes (of the short kind) written out.
    static QString text(std::string_view raw)
    {
        // The raw length is room enough, because a short escape shrinks when written out: \n goes
        // from two bytes to one. The buffer is then cut to the length really written.
        QByteArray out(qsizetype(raw.size()), Qt::Uninitialized);
        out.truncate(qsizetype(unescape(raw.data(), raw.size(), out.data())));
        return QString::fromUtf8(out);
    }

    /// The identifiers of a person being read: texts or nulls, each key once.
    bool ids(NumProfile& p)
    {
        // `take` has already stepped over the n, so the comparison starts one byte back and three
        // more bytes are skipped. A null leaves the identifiers empty, as in `readProfile`.
        if (take('n'))
            return s.substr(i - 1, 4) == "null" && (i += 3, true);
        // The result needs no check: `person` lets through only an opening brace or an n, and the
        // n was dealt with above.
        take('{');
        space();
        if (take('}'))
            return true;
        do {
            std::string_view key;
            if (!member(key))
                return false;
            QString shown;
            if (peek() == '"') {
                std::string_view raw;
                if (!literal(raw))
                    return false;
                shown = text(raw);
            } else if (s.substr(i, 4) == "null") {
                // Null keeps the key with an empty text, the same as `anyText` gives.
                i += 4;
            } else {
                // The rest of the list is still checked; the full reader reads it.
                m_fullReadNeeded = true;
                return value() && skipMembers();
            }
            const QString k = QString::fromUtf8(key.data(), qsizetype(key.size()));
            // For {"a":"1","a":"2"} both pairs are appended, but the flag makes `read` discard the
            // list, so the doubled key does not reach the store.
            if (std::any_of(p.ids.begin(), p.ids.end(),
                            [&](const auto& id) { return id.first == k; }))
                m_fullReadNeeded = true;
            p.ids.append({k, shown});
            space();
        } while (take(','));
        return take('}');
    }

    // Walks the outer object once, to the last byte. Members other than the people are checked as
    // JSON values and otherwise ignored.
    std::optional<Span> document()
    {
        std::optional<Span> people;
        space();
        if (!take('{'))
            return std::nullopt;
        space();
        if (take('}'))
            return std::nullopt;
        do {
            std::string_view key;
            if (!member(key))
                return std::nullopt;
            if (key == "people") {
                // A second list gives up the scan, since which of the two counts is for the full
                // parser to settle.
                if (people || peek() != '[')
                    return std::nullopt;
                // The start is noted before `list` moves `i`; the end is filled in after it, when
                // `i` stands just past the closing bracket.
                people = Span{i, 0, 0};
                if (!list(people->count))
                    return std::nullopt;
                people->end = i;
            } else if (!value()) {
                return std::nullopt;
            }
            space();
        } while (take(','));
        if (!take('}'))
            return std::nullopt;
        space();
        // Anything but space after the closing brace means the text is not one JSON document, so
        // no part of it may be held back.
        if (i != s.size())
            return std::nullopt;
        return people;
    }

    /// The saved people: each an object with a name and a date that reads.
    bool list(int& count)
    {
        // Both callers have peeked at the bracket, so this step cannot fail.
        take('[');
        space();
        if (take(']'))
            return true;
        do {
            space();
            if (!person())
                return false;
            ++count;
            space();
        } while (take(','));
        return take(']');
    }

    /// The members left in an object whose reading is given up, up to its closing brace.
    bool skipMembers()
    {
        space();
        while (take(',')) {
            std::string_view key;
            if (!member(key) || !value())
                return false;
            space();
        }
        return take('}');
    }

    // Works in two modes. Without `m_out` it checks one entry; with it, it also fills a profile
    // and appends it once the whole object has passed. A false result stops the scan, and the full
    // reader then decides.
    bool person()
    {
        if (!take('{'))
            return false;
        NumProfile p;
        bool name = false, dob = false, ids = false, savedAt = false;
        space();
        if (take('}'))
            return false;
        do {
            std::string_view key;
            if (!member(key))
                return false;
            // A member twice is left to the full reader, which decides which one counts.
            const auto once = [](bool& seen) { return !std::exchange(seen, true); };
            if (key == "name") {
                std::string_view raw;
                if (!once(name) || peek() != '"' || !literal(raw))
                    return false;
                if (m_out)
                    p.name = text(raw);
            } else if (key == "dob") {
                std::string_view raw;
                if (!once(dob) || peek() != '"' || !string(&raw))
                    return false;
                // The date is parsed in checking mode too, so an entry that `readProfile` would
                // refuse for its date is not counted by `find`.
                const std::optional<QDate> date =
                    readDate(QString::fromUtf8(raw.data(), qsizetype(raw.size())));
                if (!date)
                    return false;
                p.dob = *date;
            } else if (key == "ids") {
                // For checking, `value` is enough, since `readProfile` accepts any JSON value as
                // an identifier. The local flag hides the method of the same name, hence `this->`.
                if (!once(ids) || (peek() != '{' && peek() != 'n') ||
                    !(m_out ? this->ids(p) : value()))
                    return false;
            } else if (key == "saved_at") {
                std::string_view raw;
                if (!once(savedAt))
                    return false;
                // A text is decoded only while collecting. Other types are stepped over and leave
                // the save time unset, as the full reader does.
                if (m_out && peek() == '"') {
                    if (!literal(raw))
                        return false;
                    p.savedAt = readDateTime(text(raw));
                } else if (!value()) {
                    return false;
                }
            } else if (!value()) {
                return false;
            }
            space();
        } while (take(','));
        // Tested after the loop because the members may come in any order.
        if (!name || !dob || !take('}'))
            return false;
        if (m_out)
            m_out->append(std::move(p));
        return true;
    }

    // Null while checking; during `read` it points to that function's local list and is not owned.
    QList<NumProfile>* m_out = nullptr;
    // Raised by `ids` without stopping the walk, so that the syntax of what follows is still
    // checked.
    bool m_fullReadNeeded = false;
};
} // namespace

/// A whole document read without giving up on any member: a fault anywhere throws.
struct NumStore::State
{
    QString name;
    QDate dob;
    QList<NumProfile> people;
    QString nameB;
    // A null date stands for no second person's date.
    QDate dobB;
    QString mobileInput, businessInput;
    // Empty when the document has no year; `takeOver` then leaves the store's own year alone. The
    // identifiers below work the same way.
    std::optional<int> forecastYear;
    std::optional<std::array<QString, 6>> ids;

    // Builds a separate value and throws at the first fault, so a caller that assigns from it
    // afterwards changes the store either with a fully read document or not at all.
    static State read(const Json& doc)
    {
        State s;
        s.name = requiredString(doc, "name");
        const std::optional<QDate> dob = optionalDate(doc, "dob");
        if (!dob)
            throw FaultyMember{};
        s.dob = *dob;
        const auto people = doc.find("people");
        // Unlike `fromJson`, a missing or null list is a fault here, not an empty list.
        if (people == doc.end() || !people->is_array())
            throw FaultyMember{};
        s.people.reserve(qsizetype(people->size()));
        for (const Json& p : *people)
            s.people.append(readProfile(p));
        s.nameB = optionalString(doc, "nameB").value_or(QString());
        s.dobB = optionalDate(doc, "dobB").value_or(QDate());
        s.mobileInput = optionalString(doc, "mobileInput").value_or(QString());
        s.businessInput = optionalString(doc, "businessInput").value_or(QString());
        s.forecastYear = optionalInt(doc, "forecastYear");
        if (const auto ids = doc.find("ids"); ids != doc.end() && !ids->is_null()) {
            if (!ids->is_object())
                throw FaultyMember{};
            std::array<QString, 6> values;
            // Identifiers are looked up by the keys of `idKeys`, in its order. A missing one
            // becomes empty, while one that is neither text nor null makes the document faulty.
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] =
                    optionalString(*ids, idKeys()[i].toUtf8().constData()).value_or(QString());
            s.ids = values;
        }
        return s;
    }
};

// Returns the first pair with this key, and an empty text when there is none.
QString NumProfile::id(const QString& key) const
{
    for (const auto& [k, v] : ids) {
        if (k == key)
            return v;
    }
    return {};
}

// Values of nothing but white space count as empty, so a person saved with six blank identifiers
// has no alignment.
bool NumProfile::hasAlignment() const
{
    return std::any_of(ids.begin(), ids.end(),
                       [](const auto& entry) { return !entry.second.trimmed().isEmpty(); });
}

int NumPeopleModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat list, so an item itself has no rows.
    return parent.isValid() ? 0 : int(m_people.size());
}

QVariant NumPeopleModel::data(const QModelIndex& index, int role) const
{
    // A valid index cannot have a negative row, so just the upper bound needs a test.
    if (!index.isValid() || index.row() >= m_people.size())
        return {};
    const NumProfile& p = m_people.at(index.row());
    switch (role) {
    case NameRole:
    case Qt::DisplayRole:
        return p.name;
    case DobRole:
        return p.dob;
    case DobIsoRole:
        return isoDate(p.dob);
    case DobTextRole:
        return shownDate(p.dob);
    case SavedAtRole:
        return p.savedAt ? QVariant(*p.savedAt) : QVariant();
    case HasAlignmentRole:
        return p.hasAlignment();
    default:
        return {};
    }
}

QHash<int, QByteArray> NumPeopleModel::roleNames() const
{
    return {{NameRole, "name"},       {DobRole, "dob"},         {DobIsoRole, "dobIso"},
            {DobTextRole, "dobText"}, {SavedAtRole, "savedAt"}, {HasAlignmentRole, "hasAlignment"}};
}

// The swap lies between the two reset calls, as Qt demands, and makes views read all rows again.
// The list is implicitly shared, so the copy is cheap until one side changes.
void NumPeopleModel::reset(const QList<NumProfile>& people)
{
    beginResetModel();
    m_people = people;
    endResetModel();
}

NumStore::NumStore(Preferences* prefs, QObject* parent)
    : QObject(parent), m_prefs(prefs), m_forecastYear(QDate::currentDate().year())
{}

NumStore::~NumStore()
{
    // Without `init` no merger was set, so there is nothing to hand back.
    if (!m_loaded)
        return;
    // A write still waiting must merge with whatever is on disk while this store can do it.
    if (m_prefs->hasPendingWrite())
        m_prefs->sync();
    // The merger holds a pointer to this store, so it has to go before the store does. It comes
    // after the sync because that write may still need it.
    m_prefs->setMerger(QLatin1String(stateKey), {});
}

bool NumStore::readOnly() const
{
    return m_prefs->readOnly();
}

// `m_ids` runs parallel to `idKeys`; a key not found there gives an empty text.
QString NumStore::id(const QString& key) const
{
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        if (idKeys()[i] == key)
            return m_ids[i];
    }
    return {};
}

QVariantMap NumStore::idsMap() const
{
    QVariantMap out;
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        out.insert(idKeys()[i], m_ids[i]);
    return out;
}

// Joins three texts: name and date, the people, and the rest. While the people are still unread,
// their stored bytes are copied as they are and `m_people`, which is empty then, is not consulted.
QByteArray NumStore::toJson() const
{
    // The saved people are most of the document and change rarely; their text is kept.
    if (m_peopleSize == 0) {
        Json people = Json::array();
        for (const NumProfile& p : m_people)
            people.push_back(profileJson(p));
        m_peopleSource =
            QByteArray::fromStdString(people.dump(-1, ' ', false, Json::error_handler_t::replace));
        // A size of 0 marks the text as not built. Even an empty list dumps to the two bytes [],
        // so a built text cannot be mistaken for a missing one.
        m_peopleFrom = 0;
        m_peopleSize = m_peopleSource.size();
    }
    Json head = Json::object();
    head["name"] = m_name.toStdString();
    head["dob"] = writeDate(m_dob).toStdString();
    Json ids = Json::object();
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        ids[idKeys()[i].toStdString()] = m_ids[i].toStdString();
    Json tail = Json::object();
    tail["nameB"] = m_nameB.toStdString();
    tail["dobB"] = m_dobB.isValid() ? Json(writeDate(m_dobB).toStdString()) : Json(nullptr);
    tail["mobileInput"] = m_mobileInput.toStdString();
    tail["businessInput"] = m_businessInput.toStdString();
    tail["forecastYear"] = m_forecastYear;
    tail["ids"] = std::move(ids);
    const std::string first = head.dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::string rest = tail.dump(-1, ' ', false, Json::error_handler_t::replace);
    const QByteArrayView people = peopleJson();
    // Built in one buffer: the people's text is copied once.
    QByteArray text;
    // The pieces lose two braces and gain eleven bytes of key and commas, nine more in all, so the
    // spare 16 avoid a second allocation.
    text.reserve(qsizetype(first.size() + rest.size()) + people.size() + 16);
    text.append(first.data(), qsizetype(first.size()) - 1) // without the closing brace
        .append(",\"people\":")
        .append(people)
        .append(',')
        .append(rest.data() + 1, qsizetype(rest.size()) - 1);
    return text;
}

QByteArray NumStore::exportJson() const
{
    // The mark and version come first, within the opening 256 bytes that `importJson` searches
    // when a file does not parse.
    QByteArray text = "{\"format\":\"" + QByteArray(exportFormat) +
                      "\",\"version\":" + QByteArray::number(exportVersion) + ",";
    // Drops the opening brace of the document, since the one written above already opens the
    // object.
    text += toJson().mid(1);
    return text;
}

NumStore::ImportResult NumStore::importJson(QByteArrayView file)
{
    // Must come first: unread people would make the list look empty below, and the import would
    // take over everything in place of merging.
    readSavedPeople();
    ImportResult result;
    const Json doc = Json::parse(file.begin(), file.end(), nullptr, false);
    if (doc.is_discarded()) {
        // A file of ours that was cut short still begins with its mark.
        const bool ours = file.first(std::min<qsizetype>(file.size(), 256))
                              .toByteArray()
                              .contains(QByteArray("\"") + exportFormat + "\"");
        result.status = ours ? ImportStatus::Damaged : ImportStatus::Foreign;
        return result;
    }
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (!doc.is_object() || format == doc.end() || !format->is_string() ||
        format->get<std::string>() != exportFormat) {
        result.status = ImportStatus::Foreign;
        return result;
    }
    // The file is read completely into a separate state first, so a damaged one leaves the store
    // as it was.
    State state;
    try {
        const std::optional<int> version = optionalInt(doc, "version");
        if (!version || *version < 1)
            throw FaultyMember{};
        // Checked before the members are read, so a later format with other members is reported as
        // newer and not as damaged.
        if (*version > exportVersion) {
            result.status = ImportStatus::Newer;
            return result;
        }
        state = State::read(doc);
    } catch (const FaultyMember&) {
        result.status = ImportStatus::Damaged;
        return result;
    }

    unsigned groups = People;
    // An empty list lets the file replace the whole state. Otherwise just its people are merged,
    // and the current name, date and inputs stay.
    if (m_people.isEmpty()) {
        takeOver(state);
        groups = Everything & ~Loaded;
    } else {
        // Maps the lower-case name to its position in `m_people`, so each imported person is
        // placed without a search through the list.
        QHash<QString, qsizetype> byName;
        byName.reserve(m_people.size() + state.people.size());
        for (qsizetype i = 0; i < m_people.size(); ++i)
            byName.insert(m_people.at(i).name.toLower(), i);
        for (NumProfile& p : state.people) {
            p.name = p.name.trimmed();
            const QString key = p.name.toLower();
            if (const auto it = byName.constFind(key); it != byName.cend()) {
                // The file's entry wins whatever the save times say. With "a" held and "A ", "b"
                // and "B" imported, the first replaces, the second is appended and the third
                // replaces that one: two replaced, three imported.
                m_people[*it] = std::move(p);
                ++result.replaced;
            } else {
                byName.insert(key, m_people.size());
                m_people.append(std::move(p));
            }
        }
    }
    // Moving the entries out leaves the length of the list unchanged, so it can still be counted
    // here.
    result.imported = int(state.people.size());
    result.status = ImportStatus::Imported;
    // These steps go before the write: returning people leave the removed list, and the old text
    // of the list is dropped so that saving builds a new one.
    forgetRemoved();
    refreshPeople();
    commit(groups);
    return result;
}

bool NumStore::restoreJson(QByteArrayView document)
{
    const Json doc = Json::parse(document.begin(), document.end(), nullptr, false);
    if (!doc.is_object())
        return false;
    try {
        // A fault throws here, before any field is touched, so a false result means an unchanged
        // store.
        const State state = State::read(doc);
        m_people.clear();
        // Were the flag left set, the next call to `readSavedPeople` would put the old stored
        // people over the restored ones.
        m_peoplePending = false;
        takeOver(state);
    } catch (const FaultyMember&) {
        return false;
    }
    forgetRemoved();
    refreshPeople();
    save();
    m_prefs->sync();
    announce(Everything & ~Loaded);
    return true;
}

// Assigns the fields and raises the revision but neither saves, signals nor updates the model;
// both callers do that afterwards.
void NumStore::takeOver(const State& state)
{
    m_name = state.name;
    m_dob = state.dob;
    m_people = state.people;
    m_nameB = state.nameB;
    m_dobB = state.dobB;
    m_mobileInput = state.mobileInput;
    m_businessInput = state.businessInput;
    if (state.forecastYear)
        m_forecastYear = *state.forecastYear;
    if (state.ids)
        m_ids = *state.ids;
    ++m_revision;
}

// Takes people who are in the list again off the removed list, as `mergeWith` would otherwise go
// on striking their stored copies.
void NumStore::forgetRemoved()
{
    if (m_removed.isEmpty())
        return;
    readSavedPeople();
    // Keyed as sameEntry compares, so ten thousand people back cost one pass each way.
    const auto key = [](const NumProfile& p) {
        return p.name.toLower() + QLatin1Char('\n') + isoDate(p.dob) + QLatin1Char('\n') +
               (p.savedAt ? writeDateTime(*p.savedAt) : QString());
    };
    QSet<QString> back;
    back.reserve(m_people.size());
    for (const NumProfile& p : m_people)
        back.insert(key(p));
    m_removed.removeIf([&](const NumProfile& gone) { return back.contains(key(gone)); });
}

void NumStore::refreshPeople()
{
    // While the people are pending, the kept text is their one copy in the store, so dropping it
    // here would lose them.
    if (m_peoplePending)
        return;
    forgetPeopleJson();
    m_peopleModel.reset(m_people);
}

// The reference is to the live list, so later changes to the store show through it.
const QList<NumProfile>& NumStore::people() const
{
    // Reading them changes what is held, not what the store holds.
    const_cast<NumStore*>(this)->readSavedPeople();
    return m_people;
}

void NumStore::readSavedPeople()
{
    if (!m_peoplePending)
        return;
    // Cleared before anything else, so that a listener calling `people` from the signals below
    // does not start a second read.
    m_peoplePending = false;
    // The text is still needed by either reader below, so it must not be forgotten until the list
    // has been built.
    const QByteArrayView text = peopleJson();
    if (auto people = PeopleScan::read(std::string_view(text.data(), std::size_t(text.size())))) {
        m_people = std::move(*people);
    } else {
        const Json list = Json::parse(text.begin(), text.end(), nullptr, false);
        m_people = peopleOfList(list);
    }
    m_peopleModel.reset(m_people);
    // The count told before is the count read, unless the check at start was wrong.
    if (m_people.size() != m_pendingCount) {
        // The kept text no longer matches what was read, so the next `toJson` has to build it from
        // `m_people`.
        forgetPeopleJson();
        announce(People);
    }
}

void NumStore::init()
{
    // Loading again would put stored values over changes made since.
    if (m_loaded)
        return;
    if (const std::optional<QByteArray> text = m_prefs->textUtf8(QLatin1String(stateKey)))
        fromJson(*text);
    refreshPeople();
    m_loaded = true;
    // Only a loaded store may speak for the document; before that its people are not known.
    m_prefs->setMerger(QLatin1String(stateKey),
                       [this](const std::optional<QString>& onDisk) { return mergeWith(onDisk); });
    announce(Everything);
}

// Returns the text to be written. People are merged from both sides; name, inputs and the other
// members are this store's own. Without a readable object on disk the own document goes out
// unchanged.
QString NumStore::mergeWith(const std::optional<QString>& onDisk)
{
    // Unread people would be missing from the merge and from the comparison after it.
    readSavedPeople();
    const Json doc = onDisk ? Json::parse(onDisk->toStdString(), nullptr, false) : Json();
    if (doc.is_object()) {
        QList<NumProfile> merged = peopleOf(doc);
        // An entry is struck only if name, date and save time all match. If a person removed here
        // with a save time of 10:00 is on disk with 10:05, that newer save survives.
        merged.removeIf([this](const NumProfile& theirs) {
            return std::any_of(m_removed.begin(), m_removed.end(),
                               [&](const NumProfile& gone) { return sameEntry(gone, theirs); });
        });
        // People are matched by name alone, ignoring case. An own entry missing on disk is
        // appended; one found there replaces it only if saved later, so a tie keeps the disk copy.
        for (const NumProfile& own : m_people) {
            const QString key = own.name.toLower();
            const auto it = std::find_if(merged.begin(), merged.end(), [&](const NumProfile& q) {
                return q.name.toLower() == key;
            });
            if (it == merged.end())
                merged.append(own);
            else if (savedLater(own, *it))
                *it = own;
        }
        // Compared position by position, so a different order counts as a change as well.
        const bool same = merged.size() == m_people.size() &&
                          std::equal(merged.begin(), merged.end(), m_people.begin(), samePerson);
        if (!same) {
            // Taken over before the text is built; `refreshPeople` drops the old list text, so the
            // return below writes the merged people.
            m_people = merged;
            refreshPeople();
            // Listeners may change the store again; they hear of it once this write is done.
            QTimer::singleShot(0, this, [this] { announce(People); });
        }
    }
    return QString::fromUtf8(toJson());
}

// Lenient where `State::read` is strict: members are assigned one after another, and a fault ends
// the reading but keeps those already taken.
void NumStore::fromJson(const QByteArray& stored)
{
    const std::string_view document(stored.constData(), std::size_t(stored.size()));
    std::string text;
    // Saved people known to read back whole wait; the rest of the document is read now.
    const std::optional<PeopleScan::Span> held = PeopleScan::find(document);
    if (held) {
        m_peopleSource = stored;
        m_peopleFrom = qsizetype(held->begin);
        m_peopleSize = qsizetype(held->end - held->begin);
        m_pendingCount = held->count;
        // Sized for the document with its list cut out and the two bytes of an empty array put in,
        // which spares the parser the saved people.
        text.reserve(document.size() - std::size_t(m_peopleSize) + 2);
        text.append(document.substr(0, held->begin))
            .append("[]")
            .append(document.substr(held->end));
    } else {
        text = document;
    }
    const Json doc = Json::parse(text, nullptr, false);
    // Nothing was assigned yet, so the store keeps its starting values, and the bytes set aside
    // above must not pass for its people.
    if (!doc.is_object()) {
        forgetPeopleJson();
        return;
    }
    try {
        if (const auto name = optionalString(doc, "name"))
            m_name = *name;
        if (const auto dob = optionalDate(doc, "dob"))
            m_dob = *dob;
        // A fault in name or date jumps past this point, leaving the people as they were and not
        // pending.
        m_people.clear();
        // Held back only once reading has come this far, as the full reading would.
        m_peoplePending = held.has_value();
        // With a held list this is the empty array put in above, so the loop adds nobody;
        // otherwise it adds people up to the first faulty one.
        if (const auto people = doc.find("people"); people != doc.end() && !people->is_null()) {
            if (!people->is_array())
                throw FaultyMember{};
            for (const Json& p : *people)
                m_people.append(readProfile(p));
        }
        m_nameB = optionalString(doc, "nameB").value_or(QString());
        m_dobB = optionalDate(doc, "dobB").value_or(QDate());
        m_mobileInput = optionalString(doc, "mobileInput").value_or(QString());
        m_businessInput = optionalString(doc, "businessInput").value_or(QString());
        if (const auto year = doc.find("forecastYear"); year != doc.end() && !year->is_null()) {
            if (!year->is_number_integer())
                throw FaultyMember{};
            const auto value = year->get<std::int64_t>();
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
                throw FaultyMember{};
            m_forecastYear = int(value);
        }
        if (const auto ids = doc.find("ids"); ids != doc.end() && ids->is_object()) {
            // Assigned one by one: if the fourth is faulty, the first three have their new values
            // and the rest keep the old.
            for (std::size_t i = 0; i < m_ids.size(); ++i)
                m_ids[i] =
                    optionalString(*ids, idKeys()[i].toUtf8().constData()).value_or(QString());
        } else if (ids != doc.end() && !ids->is_null()) {
            throw FaultyMember{};
        }
    } catch (const FaultyMember&) {
        // What was read before the faulty member stays; the rest keeps its values.
    }
    // A span that was found but not accepted is dropped, so that the next save writes the people
    // actually held.
    if (!m_peoplePending)
        forgetPeopleJson();
}

void NumStore::save()
{
    m_prefs->setTextUtf8(QLatin1String(stateKey), toJson());
}

// Sends one signal for each group set in the mask, then `changed` in every case, so a listener to
// that one alone misses nothing.
void NumStore::announce(unsigned groups)
{
    if (groups & Loaded)
        emit loadedChanged();
    if (groups & Person)
        emit personChanged();
    if (groups & People)
        emit peopleChanged();
    if (groups & SecondPerson)
        emit secondPersonChanged();
    if (groups & Inputs)
        emit inputsChanged();
    if (groups & Ids)
        emit idsChanged();
    if (groups & Revision)
        emit revisionChanged();
    emit changed();
}

// Saves first, so listeners that change the store again start from a state already handed to
// Preferences.
void NumStore::commit(unsigned groups)
{
    save();
    announce(groups);
}

// An invalid date keeps the current one, so a name can be changed alone. Equal values return early
// and cause neither a write nor a signal.
void NumStore::setActive(const QString& name, QDate dob)
{
    const QString trimmed = name.trimmed();
    const QDate date = dob.isValid() ? dob : m_dob;
    if (trimmed == m_name && date == m_dob)
        return;
    m_name = trimmed;
    m_dob = date;
    commit(Person);
}

void NumStore::savePerson()
{
    if (blank())
        return;
    // The search below needs the whole list; with unread people a known name would be added as
    // new.
    readSavedPeople();
    NumProfile p;
    p.name = m_name.trimmed();
    p.dob = m_dob;
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        p.ids.append({idKeys()[i], m_ids[i]});
    p.savedAt = QDateTime::currentDateTime();
    const QString key = p.name.toLower();
    // The name decides, without case, and the date does not: saving the same name with another
    // date replaces the earlier entry.
    const auto it = std::find_if(m_people.begin(), m_people.end(),
                                 [&](const NumProfile& q) { return q.name.toLower() == key; });
    if (it != m_people.end())
        *it = p;
    else
        m_people.append(p);
    refreshPeople();
    commit(People);
}

// The profile may be an element of `m_people`, so everything is copied out of it before `commit`
// lets listeners change the list.
void NumStore::loadPerson(const NumProfile& profile)
{
    m_name = profile.name;
    m_dob = profile.dob;
    // An identifier the profile lacks becomes empty, so none of the previous person's values stay
    // behind.
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        m_ids[i] = profile.id(idKeys()[i]);
    ++m_revision;
    commit(Person | Ids | Revision);
}

void NumStore::loadPersonAt(int index)
{
    readSavedPeople();
    // An index outside the list is ignored without a signal.
    if (index >= 0 && index < m_people.size())
        loadPerson(m_people.at(index));
}

// Commits twice: `savePerson` stores and announces the person, then the cleared fields follow. The
// mobile and business inputs and the forecast year are kept.
bool NumStore::saveAndNext()
{
    if (blank())
        return false;
    savePerson();
    m_name.clear();
    // Set to a real date and not a null one, because `dob` has to read as a date when a document
    // is restored or imported.
    m_dob = QDate(2000, 1, 1);
    m_ids.fill(QString());
    m_nameB.clear();
    m_dobB = QDate();
    ++m_revision;
    commit(Person | Ids | SecondPerson | Revision);
    return true;
}

// A key outside `idKeys` falls through the loop with nothing changed or written.
void NumStore::setId(const QString& key, const QString& value)
{
    for (std::size_t i = 0; i < m_ids.size(); ++i) {
        if (idKeys()[i] == key) {
            if (m_ids[i] == value)
                return;
            m_ids[i] = value;
            commit(Ids);
            return;
        }
    }
}

// The text is kept exactly as typed, without trimming, so a change in spaces alone is also saved.
// The business input behaves the same.
void NumStore::setMobile(const QString& text)
{
    if (text == m_mobileInput)
        return;
    m_mobileInput = text;
    commit(Inputs);
}

void NumStore::setBusiness(const QString& text)
{
    if (text == m_businessInput)
        return;
    m_businessInput = text;
    commit(Inputs);
}

void NumStore::setCompat(const QString& name, QDate dob)
{
    const QString trimmed = name.trimmed();
    // Unlike in `setActive`, an invalid date clears the stored one; `toJson` then writes it as
    // null.
    const QDate date = dob.isValid() ? dob : QDate();
    if (trimmed == m_nameB && date == m_dobB)
        return;
    m_nameB = trimmed;
    m_dobB = date;
    commit(SecondPerson);
}

void NumStore::setForecastYear(int year)
{
    if (year == m_forecastYear)
        return;
    m_forecastYear = year;
    commit(Inputs);
}

void NumStore::resetAll()
{
    m_name = defaultName();
    m_dob = defaultDob();
    // The people must be in memory before they are noted as removed. Unread ones would be missing
    // from that note, and the next merge would bring them back from disk.
    readSavedPeople();
    // Added to the earlier removals, which still have to be struck from a stored copy.
    m_removed += m_people;
    m_people.clear();
    refreshPeople();
    m_nameB.clear();
    m_dobB = QDate();
    m_mobileInput.clear();
    m_businessInput.clear();
    m_forecastYear = QDate::currentDate().year();
    m_ids.fill(QString());
    ++m_revision;
    save();
    // Asks for the write at once, while the removed people are noted and before listeners can
    // react to the reset.
    m_prefs->sync();
    announce(Everything & ~Loaded);
}

} // namespace numerology
