// The save-state format: the whole store as one text, "v0", the global record and one record per
// character slot, each a list of name and value pairs between "|" separators.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/strings.hpp"
#include "model/flaglist.hpp"
#include "model/profile.hpp"
#include "platform/app.hpp"
#include "platform/controlcodes.hpp"

namespace {

// Holds one pair of a record to what the loader takes (below).
bool MakeReadable(std::string& name, std::string& value, bool slot, bool& changed);

// Writes the pairs of one list. The format has no escaping, so a "|" would shift every pair after
// it (or forge a record): it is dropped from what is written, and so is a pair whose name or value
// is left empty, since an empty token ends the record.
void AppendFlags(std::string& out, const FlagList& list, bool slot, int& stripped, int& altered) {
    bool first = true;
    for (const FlagItem* item : list) {
        if (item == nullptr) continue;
        std::string name = item->name;
        std::string value = item->FormattedString();
        if (name.find('|') != std::string::npos || value.find('|') != std::string::npos) {
            std::erase(name, '|');
            std::erase(value, '|');
            ++stripped;
        }
        bool changed = false;
        const bool readable = MakeReadable(name, value, slot, changed);
        altered += changed ? 1 : 0;
        if (!readable || name.empty() || value.empty()) continue;
        if (!first) out += '|';
        first = false;
        out += name;
        out += '|';
        out += value;
    }
}

void ReportStripped(int stripped, int altered) {
    if (stripped > 0) {
        platform::PrintLine("Save state: removed \"|\" from " + std::to_string(stripped) +
                            " flag name(s) or value(s)");
    }
    if (altered > 0) {
        platform::PrintLine("Save state: masked, cut or left out " + std::to_string(altered) +
                            " flag(s) that no save holds as they were");
    }
}

// Whether the text is well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            least = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i <= extra) return false;
        uint32_t code = lead & (0x3Fu >> extra);
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

// The bytes a save holds. Flag names come from the data files only: plain text, read a byte per
// character, so ASCII, UTF-8 or Latin-1, and never a control code; a name that is no UTF-8 can
// only be Latin-1, where the bytes 0x80 to 0x9F are control codes too. Values are numbers, texts
// from the data files, the typed hero name (letters, digits and a few marks) and the statistics
// id, which is kept free of control codes but may hold any byte above. The loader takes a pair
// only when this rule takes both its texts; the writer masks what it refuses, so nothing it
// writes reads back as damage.
class ByteRule {
  public:
    ByteRule(std::string_view text, bool name)
        : c1_(name && !IsUtf8(text) ? platform::C1::kBytes : platform::C1::kNone) {}
    // Under either reading a control code here is one byte.
    bool Refuses(char c) const { return platform::ControlCodeAt(std::string_view(&c, 1), 0, c1_) > 0; }
    bool Takes(std::string_view text) const {
        return std::none_of(text.begin(), text.end(), [this](char c) { return Refuses(c); });
    }

  private:
    platform::C1 c1_;
};

bool Takes(std::string_view text, bool name) {
    return ByteRule(text, name).Takes(text);
}

// The stored numbers of a hero that the game reads as a place in the story or on the calendar,
// and whether a value lies past its field's range.
enum class Past { kNothing, kAct, kDate };

Past OutOfRange(std::string_view name, std::string_view value) {
    // The acts run from the first card to the epilogue; 0 is a hero who has seen none. A stored
    // act beyond them would show one act card after another for ever.
    // The clock and the date are drawn from the calendar's fields, and the score of the ending
    // counts the days left: a value far past them overflows that arithmetic.
    int last = 0;
    Past past = Past::kDate;
    if (name == "Flag.Act" || name == "Flag.ActShow") {
        last = Profile::kLastAct;
        past = Past::kAct;
    } else if (name == "Date.Time") {
        last = Profile::kDayMinutes - 1;
    } else if (name == "Date.Day") {
        last = *std::max_element(Profile::daysInMonth.begin(), Profile::daysInMonth.end()) - 1;
    } else if (name == "Date.Month") {
        last = static_cast<int>(Profile::daysInMonth.size()) - 1;
    } else {
        return Past::kNothing;
    }
    const int n = StringToIntSaturating(value);
    return n < 0 || n > last ? past : Past::kNothing;
}

// Holds one pair of a record to what the loader takes: bytes it refuses become "?", a hero's name
// is cut to what can be typed. False when the pair cannot be written at all (an act the story
// never reaches or a date past the calendar, which no mask makes right); `changed` is set when it
// was altered.
bool MakeReadable(std::string& name, std::string& value, bool slot, bool& changed) {
    for (std::string* text : {&name, &value}) {
        const ByteRule rule(*text, text == &name);
        for (char& c : *text) {
            if (rule.Refuses(c)) {
                c = '?';
                changed = true;
            }
        }
    }
    if (!slot) return true;
    if (name == "Name" && value.size() > Profile::kMaxNameLength) {
        value.resize(Profile::kMaxNameLength);
        changed = true;
    }
    if (OutOfRange(name, value) == Past::kNothing) return true;
    changed = true;
    return false;
}

}  // namespace

SaveData::SaveData() {
    PadProfiles();
}

int SaveData::PadProfiles() {
    while (Profiles.Size() < 3) Profiles.Add(std::make_shared<FlagList>());
    return 0;
}

std::string SaveData::FlagsToString(const FlagList& list) const {
    std::string out;
    int stripped = 0, altered = 0;
    AppendFlags(out, list, false, stripped, altered);
    ReportStripped(stripped, altered);
    return out;
}

std::string SaveData::ToString() const {
    int stripped = 0, altered = 0;
    std::string out = "v0|G|";
    AppendFlags(out, Profile::globalFlags, false, stripped, altered);
    out += "||";
    for (int i = 0; i < Profiles.Size(); ++i) {
        const SlotList& stored = Profiles.Get2(i);
        const FlagList* list = i == Profile::currentSlot ? Profile::slotFlags.get() : stored.get();
        out += "P|";
        if (list != nullptr) AppendFlags(out, *list, true, stripped, altered);
        out += "||";
    }
    ReportStripped(stripped, altered);
    return out;
}

int SaveData::FromString(const std::string& text) {
    // Every stored slot goes back to the pool, not only the bound one: a second load must not
    // strand the first load's items.
    for (const SlotList& list : Profiles) {
        if (list) ReleaseFlags(*list);
    }
    Profiles.Clear2();
    ReleaseFlags(Profile::globalFlags);
    ReleaseFlags(*Profile::slotFlags);
    // The live list is no longer any slot's list.
    Profile::currentSlot = -1;
    loadDamaged = 0;

    enum class Record { kNone, kGlobal, kSlot, kOther };
    int state = 0;
    bool firstToken = true;
    bool sawGlobal = false;
    int slotRecords = 0;
    Record record = Record::kNone;
    SlotList slot;
    std::string pendingName;
    int unwritten = 0;
    int longNames = 0;
    int outOfReach = 0;
    int pastCalendar = 0;

    size_t start = 0;
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        const std::string_view token(text.data() + start, bar - start);
        start = bar + 1;
        if (firstToken) {
            firstToken = false;
            if (token != "v0") {
                platform::PrintLine("ERROR - version not OK");
                Profile::InitGlobal();
                Profile::Init();
                PadProfiles();
                loadDamaged = 1;
                return 0;
            }
            continue;
        }
        if (state == 0) {
            if (token.empty()) continue;
            state = 1;
            if (token == "P") {
                record = Record::kSlot;
                slot = std::make_shared<FlagList>();
            } else if (token == "G") {
                record = Record::kGlobal;
                sawGlobal = true;
            } else {
                record = Record::kOther;
                loadDamaged = 1;
            }
        } else if (state == 1) {
            if (token.empty()) {
                if (record == Record::kSlot) {
                    Profiles.Add(slot);
                    slot.reset();
                    ++slotRecords;
                }
                state = 0;
            } else {
                pendingName.assign(token);
                state = 2;
            }
        } else {
            // The pairs of an unknown record are read past without taking pool items. The writer
            // never writes an empty value, so one here is damage; it would read as missing anyway.
            if (token.empty()) {
                loadDamaged = 1;
            } else if (record != Record::kOther) {
                std::string_view value = token;
                if (!Takes(pendingName, true) || !Takes(value, false)) {
                    // Noise where pairs were (a block of the file overwritten, say) can take the
                    // place of whole pairs without moving a separator: left out, it is not
                    // carried into the next save, and the file is kept aside.
                    value = {};
                    ++unwritten;
                    loadDamaged = 1;
                } else if (const Past past =
                               record == Record::kSlot ? OutOfRange(pendingName, value) : Past::kNothing;
                           past != Past::kNothing) {
                    // Read as it is, an act would hold the hero among act cards for ever and a date
                    // would overflow the clock; left out, the story starts over from the first card
                    // and the date field from its first minute, day or month.
                    value = {};
                    ++(past == Past::kAct ? outOfReach : pastCalendar);
                    loadDamaged = 1;
                } else if (record == Record::kSlot && pendingName == "Name" &&
                           value.size() > Profile::kMaxNameLength) {
                    // Every screen that shows the hero draws the name, and no hero was ever given
                    // a longer one.
                    value = value.substr(0, Profile::kMaxNameLength);
                    ++longNames;
                    loadDamaged = 1;
                }
                if (!value.empty()) {
                    FlagList& list = record == Record::kGlobal ? Profile::globalFlags : *slot;
                    list.Add(FlagItem::Create(pendingName, std::string(value)));
                }
            }
            state = 1;
        }
    }

    if (slot) ReleaseFlags(*slot);
    if (unwritten > 0) {
        platform::PrintLine("Save state: left out " + std::to_string(unwritten) +
                            " flag(s) holding bytes the game never writes");
    }
    if (outOfReach > 0) {
        platform::PrintLine("Save state: left out " + std::to_string(outOfReach) +
                            " act(s) the story never reaches");
    }
    if (pastCalendar > 0) {
        platform::PrintLine("Save state: left out " + std::to_string(pastCalendar) +
                            " date field(s) past the calendar");
    }
    if (longNames > 0) {
        platform::PrintLine("Save state: cut " + std::to_string(longNames) + " hero name(s) to " +
                            std::to_string(Profile::kMaxNameLength) + " characters");
    }
    // A record left open, bytes after the last separator, a missing global record or fewer than
    // three slots: the text was cut or damaged, so part of it may be lost.
    if (firstToken ? !text.empty() : (state != 0 || start < text.size() || !sawGlobal || slotRecords < 3)) {
        loadDamaged = 1;
    }

    PadProfiles();
    if (Profile::globalFlags.IsEmpty()) {
        Profile::InitGlobal();
    } else {
        // A global record cut short would leave sound off and the screen small: settings it no
        // longer holds take their defaults, stored values stay.
        for (const GlobalDefault& d : kGlobalDefaults) {
            if (Profile::GetGlobalFlag(d.name) == nullptr) Profile::SetGlobalFlagInt(d.name, d.value);
        }
    }
    return 0;
}

FlagItem* SaveData::GetFlag(int slot, const std::string& name) const {
    const SlotList list = Profiles.Get2(slot);
    return list ? FindFlag(*list, name) : nullptr;
}

std::string SaveData::GetFlagString(int slot, const std::string& name) const {
    const FlagItem* item = GetFlag(slot, name);
    return item != nullptr ? item->GetString() : std::string();
}

int SaveData::GetFlagInt(int slot, const std::string& name) const {
    const FlagItem* item = GetFlag(slot, name);
    return item != nullptr ? item->GetInt() : 0;
}

int SaveData::Clear(int slot) {
    const SlotList list = Profiles.Get2(slot);
    if (list) ReleaseFlags(*list);
    return 0;
}
