#pragma once

#include "store/json_utf8.h"

#include <cstring>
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

    /// Writes the text of a checked literal (short escapes only) to `out`, which may be the
    /// literal's own place or before it: nothing is written ahead of what is still to read.
    static std::size_t unescape(const char* in, std::size_t size, char* out)
    {
        static constexpr std::string_view escapes = "\"\\/bfnrt", meanings = "\"\\/\b\f\n\r\t";
        std::size_t w = 0;
        for (std::size_t r = 0; r < size;) {
            const void* found = std::memchr(in + r, '\\', size - r);
            const std::size_t run = (found ? static_cast<const char*>(found) - in : size) - r;
            std::memmove(out + w, in + r, run);
            w += run;
            r += run;
            if (r < size) {
                out[w++] = meanings[escapes.find(in[r + 1])];
                r += 2;
            }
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
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c == '"') {
                if (content)
                    *content = s.substr(start, i - start);
                ++i;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c == '\\') {
                // Escaped code points are left to the full reader.
                if (content || !escapes || i + 1 >= s.size() ||
                    std::string_view("\"\\/bfnrt").find(s[i + 1]) == std::string_view::npos)
                    return false;
                i += 2;
            } else if (c < 0x80) {
                ++i;
            } else if (!json_utf8::step(s, i)) {
                return false;
            }
        }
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
