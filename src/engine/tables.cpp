/*
 * Holds the fixed readings for each number and finds the right row for a given value. Both tables
 * are built on first use and stay unchanged, so the row pointers handed out remain good while the
 * program runs. The two lookups differ in how they treat master numbers: meaning tries the exact
 * number before falling back to its root, while vedic goes straight to the root. Both give null
 * for 0, and callers must check for that.
 */
#include "engine/numerology.h"
#include "engine/sums.h"

#include <algorithm>

namespace numerology {

using namespace Qt::Literals::StringLiterals;

// Rows 1 to 9 are followed by 11, 22 and 33, so a row's place does not always tell its number: 11
// stands at index 9. That is why meaning searches by the number field instead of indexing.
const std::vector<MeaningRow>& meaningTable()
{
    // The fields are filled by position and all but the first are strings, so two swapped texts
    // would still compile and show up under the wrong heading. The text columns are also listed
    // one by one in translatableTexts, which must be extended when a column is added.
    static const std::vector<MeaningRow> table{
        {1, u"The Leader"_s, u"Independent, pioneering and driven to start new things."_s,
         u"Initiative, ambition, originality, courage, self-reliance."_s,
         u"Can be domineering, impatient or overly self-focused."_s,
         u"Founder, manager, entrepreneur, anything you can lead."_s, u"Gold / Orange"_s,
         u"Sunday"_s},
        {2, u"The Diplomat"_s, u"Sensitive, cooperative and a natural peacemaker."_s,
         u"Empathy, tact, patience, partnership, intuition."_s,
         u"Over-sensitivity, indecision, avoiding conflict at your own cost."_s,
         u"Counsellor, HR, mediator, teams and support roles."_s, u"White / Cream"_s, u"Monday"_s},
        {3, u"The Communicator"_s, u"Expressive, creative and socially magnetic."_s,
         u"Creativity, optimism, communication, charm, joy."_s,
         u"Scattered energy, superficiality, difficulty finishing."_s,
         u"Writer, artist, marketing, media, sales, teaching."_s, u"Yellow"_s, u"Thursday"_s},
        {4, u"The Builder"_s, u"Practical, disciplined and a master of steady work."_s,
         u"Reliability, organisation, endurance, honesty, focus."_s,
         u"Rigidity, stubbornness, resistance to change."_s,
         u"Engineering, operations, finance, construction, admin."_s, u"Blue / Grey"_s,
         u"Sunday"_s},
        {5, u"The Freedom-Seeker"_s, u"Adventurous, versatile and hungry for change."_s,
         u"Adaptability, curiosity, energy, wit, resourcefulness."_s,
         u"Restlessness, over-indulgence, inconsistency."_s,
         u"Travel, sales, PR, journalism, anything varied."_s, u"Green"_s, u"Wednesday"_s},
        {6, u"The Nurturer"_s, u"Responsible, caring and devoted to home and community."_s,
         u"Compassion, responsibility, harmony, service, warmth."_s,
         u"Over-giving, worry, taking on others' burdens."_s,
         u"Healthcare, hospitality, teaching, family business, design."_s, u"Pink / White"_s,
         u"Friday"_s},
        {7, u"The Seeker"_s, u"Analytical, introspective and drawn to deeper truth."_s,
         u"Wisdom, focus, research, spirituality, intuition."_s,
         u"Aloofness, over-thinking, difficulty trusting."_s,
         u"Research, analysis, science, spirituality, specialisation."_s, u"White / Sea-green"_s,
         u"Monday"_s},
        {8, u"The Powerhouse"_s, u"Ambitious, authoritative and built for material achievement."_s,
         u"Drive, management, resilience, vision, judgement."_s,
         u"Workaholism, control, valuing money over people."_s,
         u"Business, finance, law, real estate, leadership."_s, u"Dark Blue / Black"_s,
         u"Saturday"_s},
        {9, u"The Humanitarian"_s, u"Compassionate, idealistic and here to give to the world."_s,
         u"Generosity, creativity, wisdom, tolerance, charisma."_s,
         u"Over-sacrifice, moodiness, difficulty letting go."_s,
         u"NGO, arts, medicine, teaching, public service."_s, u"Red / Crimson"_s, u"Tuesday"_s},
        {11, u"The Intuitive (Master 11)"_s,
         u"A visionary 2 — inspired, intuitive and idealistic."_s,
         u"Inspiration, intuition, sensitivity, spiritual insight."_s,
         u"Nervous tension, self-doubt, impractical dreaming."_s,
         u"Teacher, healer, artist, guide, anything inspirational."_s, u"White / Silver"_s,
         u"Monday"_s},
        {22, u"The Master Builder (22)"_s,
         u"A powerful 4 — turns big visions into lasting reality."_s,
         u"Vision + discipline, leadership, large-scale building."_s,
         u"Immense pressure, self-imposed limits, burnout."_s,
         u"Large enterprises, architecture, institutions, reform."_s, u"Blue / Coral"_s,
         u"Sunday"_s},
        {33, u"The Master Teacher (33)"_s,
         u"An elevated 6 — selfless service and healing at scale."_s,
         u"Compassion, teaching, healing, uplifting others."_s,
         u"Martyrdom, over-responsibility, emotional overload."_s,
         u"Teaching, counselling, humanitarian leadership."_s, u"Pink / Gold"_s, u"Friday"_s},
    };
    return table;
}

// There must be exactly one row for each of 1 to 9, in ascending order, because vedic uses the
// digit as an index and does not look at the row's own number. A row inserted or moved would shift
// the readings of others.
const std::vector<VedicRow>& vedicTable()
{
    // A dash marks an entry with nothing to name, as in the metal of 4, 5 and 7, so a test for an
    // empty string does not catch it. The last two columns are display text, not number lists: one
    // entry reads "6 (excess)".
    static const std::vector<VedicRow> table{
        {1, u"Sun (Surya)"_s, u"Ruby"_s, u"Gold"_s, u"Surya"_s, u"Om Suryaya Namah"_s,
         u"1, 2, 3, 5, 9"_s, u"8"_s},
        {2, u"Moon (Chandra)"_s, u"Pearl"_s, u"Silver"_s, u"Chandra / Parvati"_s,
         u"Om Chandraya Namah"_s, u"1, 2, 3, 5"_s, u"8, 9"_s},
        {3, u"Jupiter (Guru)"_s, u"Yellow Sapphire"_s, u"Gold"_s, u"Brihaspati / Vishnu"_s,
         u"Om Brihaspataye Namah"_s, u"1, 3, 6, 9"_s, u"6 (excess)"_s},
        {4, u"Rahu / Uranus"_s, u"Hessonite (Gomed)"_s, u"—"_s, u"Rahu / Durga"_s,
         u"Om Rahave Namah"_s, u"1, 5, 6, 7"_s, u"8, 9"_s},
        {5, u"Mercury (Budh)"_s, u"Emerald"_s, u"—"_s, u"Budh / Vishnu"_s, u"Om Budhaya Namah"_s,
         u"1, 4, 5, 6"_s, u"—"_s},
        {6, u"Venus (Shukra)"_s, u"Diamond / White Sapphire"_s, u"Silver"_s, u"Shukra / Lakshmi"_s,
         u"Om Shukraya Namah"_s, u"3, 5, 6, 9"_s, u"8"_s},
        {7, u"Ketu / Neptune"_s, u"Cat's Eye"_s, u"—"_s, u"Ketu"_s, u"Om Ketave Namah"_s,
         u"1, 4, 5, 7"_s, u"2, 9"_s},
        {8, u"Saturn (Shani)"_s, u"Blue Sapphire"_s, u"Iron"_s, u"Shani / Hanuman"_s,
         u"Om Shanaischaraya Namah"_s, u"3, 5, 6"_s, u"1, 2, 8"_s},
        {9, u"Mars (Mangal)"_s, u"Red Coral"_s, u"Copper"_s, u"Mangal / Hanuman"_s,
         u"Om Mangalaya Namah"_s, u"1, 3, 9"_s, u"2, 7"_s},
    };
    return table;
}

// Gives null only when n is 0, since every other value has a root from 1 to 9 and each of those
// has a row.
const MeaningRow* meaning(qint64 n)
{
    const auto& table = meaningTable();
    const auto find = [&](qint64 key) -> const MeaningRow* {
        auto it = std::find_if(table.begin(), table.end(),
                               [key](const MeaningRow& row) { return row.number == key; });
        // The address is that of the row inside the static table, not of a copy, so it outlives
        // this call.
        return it == table.end() ? nullptr : &*it;
    };
    // The exact match must come first, or 11, 22 and 33 would get the readings of 2, 4 and 6.
    if (const MeaningRow* row = find(n))
        return row;
    // The fallback goes to the single digit and does not stop at a master on the way: 29 gets row
    // 2, although its digits add up to 11. A caller that wants the master's row must pass a number
    // already reduced with masters kept.
    return find(detail::baseRoot(n));
}

// Masters share the row of their root, so 22 gives the row of 4 and 33 that of 6. The sign has no
// effect, as baseRoot drops it.
const VedicRow* vedic(qint64 n)
{
    const int digit = detail::baseRoot(n);
    // Without this test a 0 would make the index below wrap round to a huge value.
    if (digit == 0)
        return nullptr;
    return &vedicTable()[std::size_t(digit - 1)];
}

} // namespace numerology
