#pragma once

namespace numerology {

/// How long a message stays on the message strip unless it asks for longer.
inline constexpr int standardMessageMs = 4000;

} // namespace numerology
