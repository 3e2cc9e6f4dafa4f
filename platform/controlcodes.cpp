// Control codes in text the game did not write itself: the one rule for what counts as one.
#include "platform/controlcodes.hpp"

namespace platform {

size_t Utf8Length(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    const size_t n = lead >= 0xF0 && lead <= 0xF4  ? 4
                     : lead >= 0xE0                ? 3
                     : lead >= 0xC2 && lead < 0xE0 ? 2
                                                   : 0;
    if (n == 0 || at + n > text.size()) return 0;
    for (size_t i = 1; i < n; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return n;
}

size_t ControlCodeAt(std::string_view text, size_t at, C1 c1) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c == 0x7F) return 1;
    if (c < 0x80 || c1 == C1::kNone) return 0;
    if (c1 == C1::kEither && Utf8Length(text, at) > 0)
        return c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0 ? 2 : 0;
    return c <= 0x9F ? 1 : 0;
}

}  // namespace platform
