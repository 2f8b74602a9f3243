#pragma once

#include "engine/numerology.h"

#include <QAbstractListModel>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace numerology {

class Preferences;

/// Keys of the six aligned identifiers, in their fixed order.
inline const std::array<QString, 6>& idKeys()
{
    static const std::array<QString, 6> keys{QStringLiteral("mobile"),  QStringLiteral("bank"),
                                             QStringLiteral("vehicle"), QStringLiteral("house"),
                                             QStringLiteral("email"),   QStringLiteral("business")};
    return keys;
}

/// One saved person.
struct NumProfile
{
    QString name;
    QDate dob;
    /// As saved; read from a stored document it holds whatever keys that document had.
    QList<std::pair<QString, QString>> ids;
    std::optional<QDateTime> savedAt;

    QString id(const QString& key) const;
    bool hasAlignment() const;
};

/// The saved people as a list QML can show.
class NumPeopleModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        DobRole,
        DobIsoRole,
        DobTextRole,
        SavedAtRole,
        HasAlignmentRole
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(const QList<NumProfile>& people);

private:
    QList<NumProfile> m_people;
};

/// Everything the user has entered: the current person, the saved people and the other inputs.
/// Every change is written at once as one JSON document and then announced: first by the signal
/// of each group of properties it touched, so a binding on one group is not re-evaluated when
/// another changes, then by changed() for listeners of the whole store.
class NumStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
    Q_PROPERTY(QString name READ name NOTIFY personChanged)
    Q_PROPERTY(QDate dob READ dob NOTIFY personChanged)
    /// The date of birth as yyyy-MM-dd and as shown, dd/MM/yyyy.
    Q_PROPERTY(QString dobIso READ dobIso NOTIFY personChanged)
    Q_PROPERTY(QString dobText READ dobText NOTIFY personChanged)
    Q_PROPERTY(bool blank READ blank NOTIFY personChanged)
    Q_PROPERTY(QString nameB READ nameB NOTIFY secondPersonChanged)
    Q_PROPERTY(QDate dobB READ dobB NOTIFY secondPersonChanged)
    Q_PROPERTY(bool hasDobB READ hasDobB NOTIFY secondPersonChanged)
    /// Empty when there is no second date of birth.
    Q_PROPERTY(QString dobBIso READ dobBIso NOTIFY secondPersonChanged)
    Q_PROPERTY(QString mobileInput READ mobileInput NOTIFY inputsChanged)
    Q_PROPERTY(QString businessInput READ businessInput NOTIFY inputsChanged)
    Q_PROPERTY(int forecastYear READ forecastYear NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap ids READ idsMap NOTIFY idsChanged)
    Q_PROPERTY(int peopleCount READ peopleCount NOTIFY peopleChanged)
    Q_PROPERTY(NumPeopleModel* peopleModel READ peopleModel CONSTANT)
    /// True when another copy of the app holds the stored data: changes here are never written.
    Q_PROPERTY(bool readOnly READ readOnly CONSTANT)

public:
    static constexpr const char* stateKey = "numerology_state_v1";
    static QString defaultName() { return QStringLiteral("Vira Budar"); }
    static QDate defaultDob() { return QDate(1990, 8, 15); }

    explicit NumStore(Preferences* prefs, QObject* parent = nullptr);
    ~NumStore() override;

    bool loaded() const { return m_loaded; }
    bool readOnly() const;
    int revision() const { return m_revision; }
    QString name() const { return m_name; }
    QDate dob() const { return m_dob; }
    bool blank() const { return m_name.trimmed().isEmpty(); }
    /// Reads the saved people first if they were held back at start.
    const QList<NumProfile>& people() const;
    /// Known before the saved people are read.
    int peopleCount() const { return m_peoplePending ? m_pendingCount : int(m_people.size()); }
    QString nameB() const { return m_nameB; }
    /// The second person's date; invalid when there is none.
    QDate dobB() const { return m_dobB; }
    bool hasDobB() const { return m_dobB.isValid(); }
    QString dobIso() const { return isoDate(m_dob); }
    QString dobText() const { return shownDate(m_dob); }
    QString dobBIso() const { return isoDate(m_dobB); }
    QString mobileInput() const { return m_mobileInput; }
    QString businessInput() const { return m_businessInput; }
    int forecastYear() const { return m_forecastYear; }
    const std::array<QString, 6>& ids() const { return m_ids; }
    QString id(const QString& key) const;
    QVariantMap idsMap() const;
    NumPeopleModel* peopleModel() { return &m_peopleModel; }

    /// The stored document as it is written: compact JSON, members in their fixed order.
    QByteArray toJson() const;

    /// The mark and version that open a file of saved people.
    static constexpr const char* exportFormat = "numerology-people";
    static constexpr int exportVersion = 1;

    enum class ImportStatus { Imported, Damaged, Foreign, Newer };
    struct ImportResult
    {
        ImportStatus status = ImportStatus::Damaged;
        /// Saved people read from the file, and how many of them took the place of one here.
        int imported = 0;
        int replaced = 0;
    };

    /// A file of saved people: the mark, its version, then the members of the stored document.
    QByteArray exportJson() const;
    /// Merges the saved people of such a file as savePerson does (same name ignoring case takes
    /// the entry's place, others are appended). A store without saved people takes over the
    /// file's current person, second person and inputs as well, so a backup brings back
    /// exactly what it held. A file that cannot be read whole changes nothing.
    ImportResult importJson(QByteArrayView file);
    /// Replaces everything with a document this store wrote (toJson()); false, with nothing
    /// changed, when it cannot be read whole.
    bool restoreJson(QByteArrayView document);

    /// Reads the stored document. A start does not wait for the saved people: they are only
    /// checked to read back whole, and are read by readSavedPeople() or when first needed.
    Q_INVOKABLE void init();
    /// Reads the saved people held back by init() and fills the list model; once is enough.
    Q_INVOKABLE void readSavedPeople();
    Q_INVOKABLE void setActive(const QString& name, QDate dob);
    Q_INVOKABLE void setActiveIso(const QString& name, const QString& dobIso)
    {
        setActive(name, dateFromIso(dobIso));
    }
    Q_INVOKABLE void savePerson();
    void loadPerson(const NumProfile& profile);
    Q_INVOKABLE void loadPersonAt(int index);
    Q_INVOKABLE bool saveAndNext();
    Q_INVOKABLE void setId(const QString& key, const QString& value);
    Q_INVOKABLE void setMobile(const QString& text);
    Q_INVOKABLE void setBusiness(const QString& text);
    /// An invalid date means no second date of birth.
    Q_INVOKABLE void setCompat(const QString& name, QDate dob);
    /// An empty text means no second date of birth.
    Q_INVOKABLE void setCompatIso(const QString& name, const QString& dobIso)
    {
        setCompat(name, dateFromIso(dobIso));
    }
    Q_INVOKABLE void setForecastYear(int year);
    Q_INVOKABLE void resetAll();

signals:
    void loadedChanged();
    /// name, dob and what is derived from them.
    void personChanged();
    void peopleChanged();
    /// nameB and dobB.
    void secondPersonChanged();
    /// mobileInput, businessInput and forecastYear.
    void inputsChanged();
    void idsChanged();
    void revisionChanged();
    /// After any change, once its groups have been announced.
    void changed();

private:
    struct State;
    void fromJson(const QByteArray& document);
    void takeOver(const State& state);
    /// Saved people that come back are no longer held as removed.
    void forgetRemoved();
    /// The document to write when another writer replaced it: its saved people and ours.
    QString mergeWith(const std::optional<QString>& onDisk);
    enum Group : unsigned {
        Loaded = 1,
        Person = 2,
        People = 4,
        SecondPerson = 8,
        Inputs = 16,
        Ids = 32,
        Revision = 64,
        Everything = 127,
    };
    void refreshPeople();
    void announce(unsigned groups);
    void save();
    void commit(unsigned groups);

    Preferences* m_prefs;
    bool m_loaded = false;
    int m_revision = 0;
    QString m_name = defaultName();
    QDate m_dob = defaultDob();
    QList<NumProfile> m_people;
    /// People this store removed; another writer's copy of them is not taken back in.
    QList<NumProfile> m_removed;
    QString m_nameB;
    QDate m_dobB;
    QString m_mobileInput;
    QString m_businessInput;
    int m_forecastYear;
    std::array<QString, 6> m_ids;
    NumPeopleModel m_peopleModel;
    /// The saved people's JSON text: a part of `m_peopleSource`, which while they are held back
    /// is the stored document itself, shared and not copied. Empty when not yet encoded.
    mutable QByteArray m_peopleSource;
    mutable qsizetype m_peopleFrom = 0, m_peopleSize = 0;
    QByteArrayView peopleJson() const
    {
        return QByteArrayView(m_peopleSource).sliced(m_peopleFrom, m_peopleSize);
    }
    void forgetPeopleJson() const
    {
        m_peopleSource.clear();
        m_peopleFrom = m_peopleSize = 0;
    }
    bool m_peoplePending = false;
    int m_pendingCount = 0;
};

} // namespace numerology
