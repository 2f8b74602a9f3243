#pragma once

#include <string_view>

namespace numerology::json_utf8 {

/// Steps over the UTF-8 sequence of two to four bytes at `i`, as a strict JSON reader accepts
/// them (no overlong forms, no surrogates, nothing past U+10FFFF); false when it is not one.
inline bool step(std::string_view s, std::size_t& i)
{
    const auto at = [&](std::size_t k) {
        return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u;
    };
    const auto in = [&](std::size_t k, unsigned lo, unsigned hi) {
        return at(k) >= lo && at(k) <= hi;
    };
    const unsigned c = at(i);
    std::size_t length = 0;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c == 0xE0)
        length = in(i + 1, 0xA0, 0xBF) ? 3 : 0;
    else if (c == 0xED)
        length = in(i + 1, 0x80, 0x9F) ? 3 : 0;
    else if (c >= 0xE1 && c <= 0xEF)
        length = 3;
    else if (c == 0xF0)
        length = in(i + 1, 0x90, 0xBF) ? 4 : 0;
    else if (c == 0xF4)
        length = in(i + 1, 0x80, 0x8F) ? 4 : 0;
    else if (c >= 0xF1 && c <= 0xF3)
        length = 4;
    if (length == 0)
        return false;
    for (std::size_t k = 1; k < length; ++k) {
        if (!in(i + k, 0x80, 0xBF))
            return false;
    }
    i += length;
    return true;
}

} // namespace numerology::json_utf8
