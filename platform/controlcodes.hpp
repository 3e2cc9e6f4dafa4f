#pragma once
// Control codes in text the game did not write itself (data files, a reply from the network, a
// save): the one rule for what a terminal, or the save's reader, takes for one.
#include <cstddef>
#include <string_view>

namespace platform {

// Where a text holds the C1 control codes (U+0080 to U+009F), which a terminal acts on as it does
// on the C0 codes (0x9B opens an escape sequence).
enum class C1 {
    // Nowhere: the text may hold any byte above DEL (a save's values, a name in UTF-8).
    kNone,
    // As the bytes 0x80 to 0x9F: text of one byte a character (Latin-1).
    kBytes,
    // As UTF-8 characters, and as such bytes where no UTF-8 character starts: text of either kind,
    // or of both in one (a line quoting a data file and a reply).
    kEither,
};

// The bytes of the UTF-8 character starting at `at`, 0 when none starts there.
size_t Utf8Length(std::string_view text, size_t at);

// The bytes of the control code starting at `at` (where a character starts as the text is walked),
// 0 when none starts there. The C0 codes (below 0x20) and DEL are control codes in every text, the
// C1 codes as `c1` says.
size_t ControlCodeAt(std::string_view text, size_t at, C1 c1);

}  // namespace platform
