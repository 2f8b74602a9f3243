#include "store/preferences.h"

#include "store/files.h"
#include "store/json_scan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <variant>

#include <nlohmann/json.hpp>

namespace numerology {

namespace {

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/preferences.json");
}

} // namespace

Preferences::Preferences(QObject* parent) : Preferences(defaultPath(), parent) {}

Preferences::Preferences(const QString& filePath, QObject* parent)
    : QObject(parent), m_path(filePath), m_lock(filePath + QStringLiteral(".lock"))
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Held for the life of this object; only a live holder keeps it, whatever its age.
    m_lock.setStaleLockTime(0);
    if (!m_lock.tryLock(0))
        m_readOnly = m_lock.error() == QLockFile::LockFailedError;
    m_timer.setSingleShot(true);
    // Changes within this time share one write, so typing does not rewrite the file per key.
    m_timer.setInterval(150);
    connect(&m_timer, &QTimer::timeout, this, &Preferences::sync);
    load();
}

Preferences::~Preferences()
{
    if (m_timer.isActive())
        sync();
}

void Preferences::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    m_seen = Seen::of(bytes);
    if (std::optional<Values> values = parse(std::move(bytes)))
        m_values = std::move(*values);
}

Preferences::Seen Preferences::Seen::of(const QByteArray& bytes)
{
    // A fixed seed: the same bytes give the same digest in every process and every run.
    return {bytes.size(), qHashBits(bytes.constData(), std::size_t(bytes.size()), 0x9e3779b9u)};
}

namespace {

/// Where a text lies in the file: between its quotes, escapes still in.
struct Literal
{
    std::size_t begin = 0, end = 0;
};

/// Reads the file as this class writes it, an object of texts, integers and booleans, in one
/// pass with no document built: the saved people's text inside it runs to megabytes. Texts are
/// checked and located, not copied. Anything else (nesting, fractions, escaped code points,
/// faults) is left to the full reader.
class FlatReader : JsonScan
{
public:
    using Value = std::variant<Literal, QVariant>;

    explicit FlatReader(std::string_view text) : JsonScan(text) {}

    std::optional<std::map<QString, Value>> read()
    {
        std::map<QString, Value> values;
        space();
        if (!take('{'))
            return std::nullopt;
        space();
        if (take('}'))
            return end() ? std::optional(std::move(values)) : std::nullopt;
        do {
            space();
            Literal key;
            if (!string(key))
                return std::nullopt;
            space();
            if (!take(':'))
                return std::nullopt;
            space();
            Value value;
            if (!scalarValue(value))
                return std::nullopt;
            QByteArray keyText(qsizetype(key.end - key.begin), Qt::Uninitialized);
            keyText.truncate(qsizetype(
                JsonScan::unescape(s.data() + key.begin, key.end - key.begin, keyText.data())));
            // A key given twice keeps its last value, as the full reader does.
            const QString k = QString::fromUtf8(keyText);
            const auto* plain = std::get_if<QVariant>(&value);
            if (plain && !plain->isValid())
                values.erase(k);
            else
                values[k] = std::move(value);
            space();
        } while (take(','));
        if (!take('}') || !end())
            return std::nullopt;
        return values;
    }

private:
    bool end()
    {
        space();
        return i == s.size();
    }

    /// A text, an integer or a boolean; null is read and kept as nothing.
    bool scalarValue(Value& value)
    {
        if (peek() == '"') {
            Literal text;
            if (!string(text))
                return false;
            value = text;
            return true;
        }
        for (const auto& [word, meaning] : {std::pair{std::string_view("true"), QVariant(true)},
                                            std::pair{std::string_view("false"), QVariant(false)},
                                            std::pair{std::string_view("null"), QVariant()}}) {
            if (s.substr(i, word.size()) == word) {
                i += word.size();
                value = meaning;
                return true;
            }
        }
        const std::size_t from = i;
        const bool negative = take('-');
        std::size_t digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
        // Leading zeros, fractions and numbers near the edge of 64 bits go to the full reader.
        if (digits == 0 || digits > 18 || (digits > 1 && s[from + (negative ? 1 : 0)] == '0') ||
            peek() == '.' || peek() == 'e' || peek() == 'E')
            return false;
        value = QVariant::fromValue(qint64(std::stoll(std::string(s.substr(from, i - from)))));
        return true;
    }

    bool string(Literal& out)
    {
        std::string_view raw;
        if (!literal(raw))
            return false;
        out = {std::size_t(raw.data() - s.data()), std::size_t(raw.data() - s.data()) + raw.size()};
        return true;
    }
};

} // namespace

std::optional<Preferences::Values> Preferences::parse(QByteArray bytes)
{
    auto read = FlatReader(std::string_view(bytes.constData(), std::size_t(bytes.size()))).read();
    if (read) {
        Values values;
        // The longest text is written over the file's own buffer, which then becomes it: the
        // saved people are not copied a second time. The others are copied out first.
        const Literal* longest = nullptr;
        QString longestKey;
        for (const auto& [key, value] : *read) {
            if (const auto* text = std::get_if<Literal>(&value)) {
                if (!longest || text->end - text->begin > longest->end - longest->begin) {
                    longest = text;
                    longestKey = key;
                }
            }
        }
        for (auto& [key, value] : *read) {
            if (const auto* plain = std::get_if<QVariant>(&value)) {
                values[key] = std::move(*plain);
            } else if (const Literal* text = std::get_if<Literal>(&value); text != longest) {
                QByteArray own(qsizetype(text->end - text->begin), Qt::Uninitialized);
                own.truncate(qsizetype(JsonScan::unescape(bytes.constData() + text->begin,
                                                          text->end - text->begin, own.data())));
                values[key] = std::move(own);
            }
        }
        if (longest) {
            char* buffer = bytes.data();
            const std::size_t size =
                JsonScan::unescape(buffer + longest->begin, longest->end - longest->begin, buffer);
            bytes.truncate(qsizetype(size));
            values[longestKey] = std::move(bytes);
        }
        return values;
    }
    const auto doc = nlohmann::json::parse(bytes.toStdString(), nullptr, false);
    if (!doc.is_object())
        return std::nullopt;
    Values values;
    for (const auto& [key, value] : doc.items()) {
        const QString k = QString::fromStdString(key);
        if (value.is_string())
            values[k] = QByteArray::fromStdString(value.get<std::string>());
        else if (value.is_boolean())
            values[k] = value.get<bool>();
        else if (value.is_number_integer())
            values[k] = qint64(value.get<std::int64_t>());
    }
    return values;
}

void Preferences::setMerger(const QString& key, Merger merger)
{
    if (merger)
        m_mergers[key] = std::move(merger);
    else
        m_mergers.erase(key);
}

void Preferences::mergeWithDisk()
{
    QFile file(m_path);
    // Gone or unreadable: what this process holds is all there is to keep.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    if (Seen::of(bytes) == m_seen)
        return;
    const std::optional<Values> disk = parse(std::move(bytes));
    if (!disk)
        return;
    Values merged = *disk;
    for (const QString& key : m_dirty) {
        const auto own = m_values.find(key);
        if (own != m_values.end())
            merged[key] = own->second;
        else
            merged.erase(key);
    }
    for (const auto& [key, merger] : m_mergers) {
        std::optional<QString> onDisk;
        if (const auto it = disk->find(key);
            it != disk->end() && it->second.typeId() == QMetaType::QByteArray)
            onDisk = QString::fromUtf8(it->second.toByteArray());
        merged[key] = merger(onDisk).toUtf8();
    }
    m_values = std::move(merged);
}

std::optional<QString> Preferences::text(const QString& key) const
{
    const std::optional<QByteArray> bytes = textUtf8(key);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

std::optional<QByteArray> Preferences::textUtf8(const QString& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end() || it->second.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return it->second.toByteArray();
}

std::optional<qint64> Preferences::integer(const QString& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end() || it->second.typeId() != QMetaType::LongLong)
        return std::nullopt;
    return it->second.toLongLong();
}

std::optional<bool> Preferences::boolean(const QString& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end() || it->second.typeId() != QMetaType::Bool)
        return std::nullopt;
    return it->second.toBool();
}

bool Preferences::contains(const QString& key) const
{
    return m_values.count(key) > 0;
}

void Preferences::setText(const QString& key, const QString& value)
{
    set(key, value.toUtf8());
}

void Preferences::setTextUtf8(const QString& key, const QByteArray& value)
{
    set(key, value);
}

void Preferences::setInteger(const QString& key, qint64 value)
{
    set(key, value);
}

void Preferences::setBoolean(const QString& key, bool value)
{
    set(key, value);
}

void Preferences::remove(const QString& key)
{
    if (m_values.erase(key)) {
        m_dirty.insert(key);
        scheduleWrite();
    }
}

void Preferences::set(const QString& key, QVariant value)
{
    m_values[key] = std::move(value);
    m_dirty.insert(key);
    scheduleWrite();
}

void Preferences::scheduleWrite()
{
    if (!m_timer.isActive())
        m_timer.start();
}

bool Preferences::sync()
{
    m_timer.stop();
    if (m_readOnly)
        return false;
    // Reading the file back costs far less than the write that follows it.
    mergeWithDisk();
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : m_values) {
        const std::string k = key.toStdString();
        switch (value.typeId()) {
        case QMetaType::Bool:
            doc[k] = value.toBool();
            break;
        case QMetaType::LongLong:
            doc[k] = std::int64_t(value.toLongLong());
            break;
        default:
            doc[k] = value.toByteArray().toStdString();
            break;
        }
    }
    const std::string bytes = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!files::writeAtomically(m_path, QByteArrayView(bytes.data(), qsizetype(bytes.size()))))
        return false;
    m_seen = Seen::of(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    m_dirty.clear();
    return true;
}

} // namespace numerology
