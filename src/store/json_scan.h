#pragma once

#include "store/json_utf8.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace numerology {

/// A strict JSON walker over text, for readers that locate or check parts of a document
/// without building it. It accepts what a strict reader accepts, except escaped code points,
/// which it refuses: a caller then leaves the text to a full reader.
struct JsonScan
{
    explicit JsonScan(std::string_view text) : s(text) {}

    /// The character a short escape stands for, by the letter after its backslash; 0 for none.
    static constexpr std::array<char, 256> shortEscapes = [] {
        std::array<char, 256> t{};
        t['"'] = '"';
        t['\\'] = '\\';
        t['/'] = '/';
        t['b'] = '\b';
        t['f'] = '\f';
        t['n'] = '\n';
        t['r'] = '\r';
        t['t'] = '\t';
        return t;
    }();

    /// What a byte is inside a string.
    enum StringByte : unsigned char { Plain, Quote, Backslash, Control, MultiByte };
    static constexpr std::array<StringByte, 256> stringBytes = [] {
        std::array<StringByte, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[std::size_t(c)] = c < 0x20    ? Control
                                : c >= 0x80 ? MultiByte
                                : c == '"'  ? Quote
                                : c == '\\' ? Backslash
                                            : Plain;
        return t;
    }();

    /// Writes the text of a checked literal (short escapes only) to `out`, which may be the
    /// literal's own place or before it: nothing is written ahead of what is still to read.
    static std::size_t unescape(const char* in, std::size_t size, char* out)
    {
        // Byte by byte: in a stored document escapes come every few bytes, too close together
        // for a search and a copy per run to pay.
        std::size_t w = 0;
        for (std::size_t r = 0; r < size; ++r) {
            const char c = in[r];
            out[w++] = c == '\\' ? shortEscapes[static_cast<unsigned char>(in[++r])] : c;
        }
        return w;
    }

    /// A string allowing short escapes, and where its text lies, escapes still in.
    bool literal(std::string_view& raw)
    {
        const std::size_t from = i + 1;
        if (peek() != '"' || !string(nullptr, true))
            return false;
        raw = s.substr(from, i - 1 - from);
        return true;
    }

    /// A member's key without escapes, and its colon.
    bool member(std::string_view& key)
    {
        space();
        if (peek() != '"' || !string(&key))
            return false;
        space();
        if (!take(':'))
            return false;
        space();
        return true;
    }

    /// Any value, nested containers walked without recursion.
    bool value()
    {
        std::string stack;
        for (;;) {
            space();
            const char c = peek();
            if (c == '{' || c == '[') {
                ++i;
                space();
                if (!take(c == '{' ? '}' : ']')) {
                    stack.push_back(c);
                    std::string_view key;
                    if (c == '{' && !member(key))
                        return false;
                    continue;
                }
            } else if (c == '"') {
                if (!string(nullptr, true))
                    return false;
            } else if (!scalar()) {
                return false;
            }
            // After a value: close what ends here, then go on after a comma.
            for (;;) {
                if (stack.empty())
                    return true;
                space();
                if (take(',')) {
                    std::string_view key;
                    if (stack.back() == '{' && !member(key))
                        return false;
                    break;
                }
                if (!take(stack.back() == '{' ? '}' : ']'))
                    return false;
                stack.pop_back();
            }
        }
    }

    /// A string; `content` is given its text, which then must hold no escape.
    bool string(std::string_view* content, bool escapes = false)
    {
        const std::size_t start = ++i;
        // Walked with locals: the text of a stored document is mostly plain, and the member
        // position would otherwise be stored and loaded again at every byte.
        const char* const text = s.data();
        const std::size_t size = s.size();
        std::size_t at = i;
        while (at < size) {
            const StringByte kind = stringBytes[static_cast<unsigned char>(text[at])];
            if (kind == Plain) {
                ++at;
                continue;
            }
            i = at;
            if (kind == Quote) {
                if (content)
                    *content = s.substr(start, i - start);
                ++i;
                return true;
            }
            if (kind == Control)
                return false;
            if (kind == Backslash) {
                // Escaped code points are left to the full reader.
                if (content || !escapes || i + 1 >= size ||
                    shortEscapes[static_cast<unsigned char>(text[i + 1])] == 0)
                    return false;
                at = i + 2;
            } else if (!json_utf8::step(s, i)) {
                return false;
            } else {
                at = i;
            }
        }
        i = at;
        return false;
    }

    bool scalar()
    {
        for (const std::string_view word : {"true", "false", "null"}) {
            if (s.substr(i, word.size()) == word) {
                i += word.size();
                return true;
            }
        }
        const auto digits = [&] {
            const std::size_t from = i;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9')
                ++i;
            return i > from;
        };
        take('-');
        if (!take('0') && (peek() < '1' || peek() > '9' || !digits()))
            return false;
        if (take('.') && !digits())
            return false;
        if (take('e') || take('E')) {
            if (!take('+'))
                take('-');
            if (!digits())
                return false;
        }
        return true;
    }

    void space()
    {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\n' || s[i] == '\r' || s[i] == '\t'))
            ++i;
    }
    char peek() const { return i < s.size() ? s[i] : '\0'; }
    bool take(char c)
    {
        if (peek() != c || i >= s.size())
            return false;
        ++i;
        return true;
    }

    std::string_view s;
    std::size_t i = 0;
};

/// The members of a document that is one object, in order: each key (without escapes) with the
/// text of its value, the whole document checked as a strict reader checks it. Nothing for any
/// other document.
inline std::optional<std::vector<std::pair<std::string_view, std::string_view>>>
objectMembers(std::string_view document)
{
    JsonScan scan(document);
    std::vector<std::pair<std::string_view, std::string_view>> members;
    scan.space();
    if (!scan.take('{'))
        return std::nullopt;
    scan.space();
    if (!scan.take('}')) {
        do {
            std::string_view key;
            if (!scan.member(key))
                return std::nullopt;
            const std::size_t from = scan.i;
            if (!scan.value())
                return std::nullopt;
            members.emplace_back(key, document.substr(from, scan.i - from));
            scan.space();
        } while (scan.take(','));
        if (!scan.take('}'))
            return std::nullopt;
    }
    scan.space();
    if (scan.i != document.size())
        return std::nullopt;
    return members;
}

} // namespace numerology
