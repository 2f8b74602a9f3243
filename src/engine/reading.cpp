#include "engine/numerology.h"

namespace numerology {

using namespace Qt::Literals::StringLiterals;

FullReading fullReading(const QString& name, const QDate& dob, int currentYear)
{
    return {lifePath(dob),
            birthdayNumber(dob),
            expressionNumber(name),
            soulUrge(name),
            personality(name),
            chaldeanName(name),
            maturityNumber(name, dob),
            personalYear(dob, currentYear),
            currentYear};
}

FullReading fullReading(const QString& name, const QDate& dob)
{
    return fullReading(name, dob, QDate::currentDate().year());
}

QString readingText(const QString& name, const QDate& dob, const QString& appPageUrl,
                    const Translate& t)
{
    // The personal year is not part of the text, so the clock's year does not matter here.
    const FullReading r = fullReading(name, dob, dob.year());
    const VedicRow* v = vedic(r.lifePath);
    const MeaningRow* m = meaning(r.lifePath);
    const int apex = triangulum(dob).apex;
    QStringList missing;
    for (int n : loshuGrid(dob).missing)
        missing.append(QString::number(n));

    const QString dot = u"  ·  "_s;
    const auto pair = [&](const QString& a, const QString& av, const QString& b,
                          const QString& bv) {
        return t(a) + u": "_s + av + dot + t(b) + u": "_s + bv;
    };
    const auto num = [](int n) { return QString::number(n); };
    QStringList lines{
        t(u"Numerology reading"_s) + u" — "_s + name + u" ("_s + _dmy(dob) + u")"_s,
        pair(u"Life Path (Bhagyank)"_s, num(r.lifePath), u"Driver (Mulank)"_s, num(r.birthday)),
        pair(u"Expression (Destiny)"_s, num(r.expression), u"Soul Urge (Heart's Desire)"_s,
             num(r.soulUrge)),
        pair(u"Personality"_s, num(r.personality), u"Chaldean name number"_s, num(r.chaldean)),
        pair(u"Ruling planet"_s, v ? t(v->planet) : QString(), u"Lucky colour"_s,
             m ? t(m->color) : QString()),
        pair(u"Triangulum apex"_s, num(apex), u"Missing in Lo Shu"_s,
             missing.isEmpty() ? u"—"_s : missing.join(u", "_s)),
        QString(),
        t(u"Made with TAVI Numerology"_s) + u": "_s + appPageUrl,
    };
    return lines.join(u'\n');
}

} // namespace numerology
