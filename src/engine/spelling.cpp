#include "engine/numerology.h"

#include <algorithm>

namespace numerology {

namespace {

bool isLatinLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

struct Word
{
    int start = 0; // index of the word's first character in the name
    int length = 0;
    bool allUpper = false;
};

std::vector<Word> wordsOf(const QString& name)
{
    std::vector<Word> words;
    for (int i = 0; i < name.size();) {
        if (name[i].isSpace()) {
            ++i;
            continue;
        }
        Word w;
        w.start = i;
        int letters = 0, upper = 0;
        while (i < name.size() && !name[i].isSpace()) {
            if (isLatinLetter(name[i])) {
                ++letters;
                upper += isUpper(name[i]) ? 1 : 0;
            }
            ++i;
        }
        w.length = i - w.start;
        w.allUpper = letters > 1 && upper == letters;
        words.push_back(w);
    }
    return words;
}

// What a tweak adds to the name: the text written after (or instead of) its letter, and the
// change to the Chaldean and Pythagorean sums.
struct Effect
{
    SpellingTweak tweak;
    int position = 0; // index of the tweaked letter in the name
    QString text;     // Double/Add: the letter inserted after it; Swap: the letter replacing it
    int chaldean = 0, pythagorean = 0;
    bool lastWord = false;
};

QChar inWordCase(QChar lower, const Word& w)
{
    return w.allUpper ? lower.toUpper() : lower;
}

std::vector<Effect> singleTweaks(const QString& name, const std::vector<Word>& words)
{
    std::vector<Effect> out;
    for (int wi = 0; wi < int(words.size()); ++wi) {
        const Word& w = words[std::size_t(wi)];
        for (int k = 0; k < w.length; ++k) {
            const int pos = w.start + k;
            const QChar c = name[pos];
            if (!isLatinLetter(c))
                continue;
            const auto add = [&](SpellingTweak::Kind kind, QChar inserted) {
                const QChar upper = inserted.toUpper();
                out.push_back({{kind, wi, k},
                               pos,
                               QString(inserted),
                               chaldeanValue(upper),
                               _pyth(upper),
                               wi == int(words.size()) - 1});
            };
            // The copy of a capital first letter is written small, as in "Aasha" or "Mmaya".
            add(SpellingTweak::Kind::Double, k == 0 ? inWordCase(c.toLower(), w) : c);
            if (c.toLower() != u'a')
                add(SpellingTweak::Kind::AddA, inWordCase(u'a', w));
            if (c.toLower() != u'h')
                add(SpellingTweak::Kind::AddH, inWordCase(u'h', w));
            if (k > 0 && (c.toLower() == u'i' || c.toLower() == u'y')) {
                const QChar other = c.toLower() == u'i' ? QChar(u'y') : QChar(u'i');
                const QChar swapped = isUpper(c) ? other.toUpper() : other;
                out.push_back({{SpellingTweak::Kind::SwapIY, wi, k},
                               pos,
                               QString(swapped),
                               chaldeanValue(swapped.toUpper()) - chaldeanValue(c.toUpper()),
                               _pyth(swapped.toUpper()) - _pyth(c.toUpper()),
                               wi == int(words.size()) - 1});
            }
        }
    }
    return out;
}

// The spelling with the tweaks applied; b may be null. Tweaks stand at different letters.
SpellingSuggestion build(const QString& name, const Effect* a, const Effect* b)
{
    if (b && b->position < a->position)
        std::swap(a, b);
    SpellingSuggestion s;
    s.spelling.reserve(name.size() + 2);
    int from = 0;
    for (const Effect* e : {a, b}) {
        if (!e)
            continue;
        s.spelling += QStringView(name).mid(from, e->position - from);
        if (e->tweak.kind == SpellingTweak::Kind::SwapIY) {
            s.changed.push_back({int(s.spelling.size()), 1});
            s.spelling += e->text;
        } else {
            s.spelling += name[e->position];
            s.changed.push_back({int(s.spelling.size()), 1});
            s.spelling += e->text;
        }
        from = e->position + 1;
        s.tweaks.push_back(e->tweak);
    }
    s.spelling += QStringView(name).mid(from);
    return s;
}

} // namespace

std::vector<SpellingSuggestion> spellingSuggestions(const QString& name, const QDate& dob,
                                                    int limit)
{
    const qint64 baseChaldean = chaldeanTotal(name);
    const qint64 basePyth = pythagoreanSum(name, LetterSet::All);
    if (limit <= 0 || baseChaldean == 0 || !dob.isValid())
        return {};
    const std::vector<int> targets = luckyTargets(dob).targets;
    const auto lucky = [&](qint64 total) {
        return std::find(targets.begin(), targets.end(), reduceNum(total, false)) != targets.end();
    };
    const int baseExpression = expressionNumber(name);
    const std::vector<Word> words = wordsOf(name);
    const std::vector<Effect> singles = singleTweaks(name, words);

    // First the tweaks that hit a lucky root, ranked by how many there are and how many touch
    // the family name; spellings are written out only for the groups the limit reaches.
    struct Hit
    {
        const Effect* a;
        const Effect* b;
        int tweaks, lastWord;
    };
    const bool severalWords = words.size() > 1;
    std::vector<Hit> hits;
    const auto weigh = [&](const Effect* a, const Effect* b) {
        if (lucky(baseChaldean + a->chaldean + (b ? b->chaldean : 0)))
            hits.push_back(
                {a, b, b ? 2 : 1, severalWords ? int(a->lastWord) + int(b && b->lastWord) : 0});
    };
    for (const Effect& e : singles)
        weigh(&e, nullptr);
    for (std::size_t i = 0; i < singles.size(); ++i) {
        for (std::size_t j = i + 1; j < singles.size(); ++j) {
            // Two tweaks of one letter would blur which change is which.
            if (singles[i].position != singles[j].position)
                weigh(&singles[i], &singles[j]);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
        return x.tweaks != y.tweaks ? x.tweaks < y.tweaks : x.lastWord < y.lastWord;
    });

    std::vector<SpellingSuggestion> out;
    std::vector<SpellingSuggestion> group;
    for (auto first = hits.begin(); first != hits.end() && int(out.size()) < limit;) {
        auto end = std::find_if(first, hits.end(), [&](const Hit& h) {
            return h.tweaks != first->tweaks || h.lastWord != first->lastWord;
        });
        group.clear();
        for (auto h = first; h != end; ++h) {
            SpellingSuggestion s = build(name, h->a, h->b);
            const qint64 chaldean = baseChaldean + h->a->chaldean + (h->b ? h->b->chaldean : 0);
            const qint64 pyth = basePyth + h->a->pythagorean + (h->b ? h->b->pythagorean : 0);
            s.chaldeanTotal = int(chaldean);
            s.chaldeanRoot = reduceNum(chaldean, false);
            s.expression = reduceNum(pyth);
            s.expressionChanges = s.expression != baseExpression;
            group.push_back(std::move(s));
        }
        std::sort(group.begin(), group.end(),
                  [](const SpellingSuggestion& x, const SpellingSuggestion& y) {
                      const int folded = x.spelling.compare(y.spelling, Qt::CaseInsensitive);
                      return folded != 0 ? folded < 0 : x.spelling < y.spelling;
                  });
        for (SpellingSuggestion& s : group) {
            if (int(out.size()) == limit)
                break;
            // The same spelling reached another way is shown once, by its fewest tweaks.
            const bool seen = std::any_of(out.begin(), out.end(), [&](const SpellingSuggestion& o) {
                return o.spelling == s.spelling;
            });
            if (!seen)
                out.push_back(std::move(s));
        }
        first = end;
    }
    return out;
}

} // namespace numerology
