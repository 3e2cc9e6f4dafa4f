// Texture atlases: a page picture cut into named regions, each region an entry of the image bank.
// Three description formats: XML (a SubTexture per region), the line-based text format and JSON.
#include <string>
#include <vector>

#include "core/helpers.hpp"
#include "core/json.hpp"
#include "core/strings.hpp"
#include "core/xml.hpp"
#include "framework/banks.hpp"
#include "framework/framework.hpp"
#include "platform/app.hpp"
#include "platform/storage.hpp"

namespace {

// Strips characters of code 32 and below from both ends.
std::string TrimLow(const std::string& text) {
    // Both ends move inward, and text made only of such characters leaves start equal to end and
    // gives an empty string. Example: "  ab\r" gives start 2 and end 4, so "ab".
    size_t start = 0;
    size_t end = text.size();
    while (start < end && static_cast<unsigned char>(text[start]) <= 32) ++start;
    while (end > start && static_cast<unsigned char>(text[end - 1]) <= 32) --end;
    return text.substr(start, end - start);
}

// Each piece between line feeds is trimmed, which also drops the carriage return of CRLF endings.
// Text with no line feed, even empty text, still yields one line, so callers may read lines[0]
// unchecked. A trailing line feed yields a final empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t lf = text.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(TrimLow(text.substr(start)));
            return lines;
        }
        lines.push_back(TrimLow(text.substr(start, lf - start)));
        start = lf + 1;
    }
}

// The integers after the colon of an atlas entry ("xy: 12, 40"). A number that is not there
// reads as 0, so a damaged entry never reads past its text.
int EntryNumber(const std::string& line, int index) {
    // Example: "xy: 12, 40" with index 1 finds the colon at 2, skips one comma to start 7, finds
    // no further comma, and hands " 40" to StringToInt. Index 0 hands " 12" instead.
    size_t colon = line.find(':');
    if (colon == std::string::npos) return 0;
    size_t start = colon + 1;
    for (int i = 0; i < index; ++i) {
        size_t comma = line.find(',', start);
        if (comma == std::string::npos) return 0;
        start = comma + 1;
    }
    size_t comma = line.find(',', start);
    // With no comma left the length is npos, so the number runs to the end of the line.
    return StringToInt(
        std::string_view(line).substr(start, comma == std::string::npos ? std::string::npos : comma - start));
}

}  // namespace

std::string ImageBank::LoadAtlasString(const std::string& file) {
    // path is the bank's folder ("graphics/" unless changed), so every atlas name is relative to
    // it.
    platform::FileRead read = platform::ReadDataFile(path + file);
    // The assertion's text says only that nothing was read; the line says why.
    if (read.bytes.empty())
        platform::PrintLine("Error loading Atlas " + platform::DiskPath(path + file) + ": " + read.why);
    // Printed first, so the reason reaches the log before the assertion stops the load.
    AssertNotEqualInt(static_cast<int>(read.bytes.size()), 0, "Error loading Atlas " + path + file);
    return std::move(read.bytes);
}

std::string ImageBank::SaveAtlasToBank(const platform::ImagePtr& image, const std::string& file) {
    // The page is stored under a key made from the atlas file's name, not the page picture's name,
    // and each region entry records this key in atlasName.
    std::string key = "_briskAtlas_" + UpperKey(StripPathAndExtension(file));
    auto entry = std::make_unique<GameImage>();
    entry->image = image;
    entry->name = key;
    entry->path = path + file;
    // Fills w and h from the whole page.
    entry->CalcSize();
    Set(key, std::move(entry));
    return key;
}

platform::ImagePtr ImageBank::LoadAtlasPage(const std::string& file, const std::string& page) {
    // A page that is not there is told as the atlas's fault, which names it.
    const bool there = platform::DataFileExists(path + page);
    if (!there)
        platform::PrintLine("Atlas " + platform::DiskPath(path + file) + " names the page \"" + page +
                            "\": " + platform::ReadDataFile(path + page).why);
    // With no file, image stays null and RequireNotNull below raises the error.
    platform::ImagePtr image = there ? platform::LoadImage(path + page, 1, 0) : nullptr;
    RequireNotNull(image, "Error loading bitmap atlas " + path + page);
    return image;
}

void ImageBank::AddRegion(const platform::ImagePtr& page, const std::string& atlasKey,
                          const std::string& file, const std::string& regionName, int x, int y, int w, int h,
                          bool midhandle, bool readPixels, int maskRed, int maskGreen, int maskBlue) {
    auto entry = std::make_unique<GameImage>();
    entry->name = UpperKey(regionName);
    // The region is cut from the page at (x, y) with size w by h; it is null when that rectangle
    // does not fit the page.
    entry->image = platform::GrabImage(page, x, y, w, h, 1, 0);
    if (!entry->image) {
        // The entry still exists, so lookups behave; it just has nothing to draw.
        platform::PrintLineAbout(path + file, "Atlas " + platform::DiskPath(path + file) + ": region " +
                                                  regionName + " lies outside its page");
    }
    // CalcSize returns early on a null image, so a region off its page keeps w and h at 0.
    // MidHandle then only records the flag.
    entry->CalcSize();
    entry->MidHandle(midhandle);
    // atlasName and subX/subY tie the entry back to its page and its place on it.
    entry->atlasName = atlasKey;
    entry->subX = x;
    entry->subY = y;
    entry->readPixels = readPixels;
    entry->SetMaskColor(maskRed, maskGreen, maskBlue);
    // The key is copied out because the entry is moved into Set on the next line.
    std::string key = entry->name;
    Set(key, std::move(entry));
}

void ImageBank::LoadLibGdxAtlas(const std::string& file, bool midhandle, bool readPixels, int maskRed,
                                int maskGreen, int maskBlue) {
    std::vector<std::string> lines = SplitLines(LoadAtlasString(file));
    platform::ImagePtr page = LoadAtlasPage(file, lines[0]);
    std::string atlasKey = SaveAtlasToBank(page, file);
    constexpr size_t kRegionLines = 7;
    // A region cut short by the end of the file ends the list like an empty name does, and a number
    // that is not there reads 0. One line says where the file is damaged first: a picture missing
    // or misplaced because of it would otherwise end the game with no word of this file.
    bool told = false;
    const std::string disk = platform::DiskPath(path + file);
    // Only the first damage found is printed; later calls just keep told true.
    auto damaged = [&](size_t at, const std::string& what) {
        if (!told)
            platform::PrintLine("Atlas " + disk + " is damaged at line " + std::to_string(at + 1) +
                                ", region \"" + lines[at] + "\": " + what);
        told = true;
    };
    // With 20 lines, regions are read at 4 and 11; at 18 only two lines remain, so the loop stops.
    size_t at = 4;
    for (; at + kRegionLines <= lines.size(); at += kRegionLines) {
        std::string regionName = lines[at];
        if (regionName.empty()) break;
        const std::string& xy = lines[at + 2];
        const std::string& size = lines[at + 3];
        if (xy.find(',') == std::string::npos || size.find(',') == std::string::npos ||
            lines[at + 6].find(':') == std::string::npos) {
            damaged(at, "its place, size or index is cut short and reads as 0");
        }
        // An index of -1 adds nothing to the name. Any other value is appended, so "walk" with
        // index 3 becomes key "walk3", and an index line with no number appends "0".
        int index = EntryNumber(lines[at + 6], 0);
        if (index >= 0) regionName += std::to_string(index);
        AddRegion(page, atlasKey, file, regionName, EntryNumber(xy, 0), EntryNumber(xy, 1),
                  EntryNumber(size, 0), EntryNumber(size, 1), midhandle, readPixels, maskRed, maskGreen,
                  maskBlue);
    }
    // at is where the loop stopped. A non-empty name there means a region cut off by the end of
    // the file, as in the 20-line example. A trailing empty line from a final line feed is not
    // reported.
    if (at < lines.size() && !lines[at].empty() && at + kRegionLines > lines.size())
        damaged(at, "the file ends inside it; it and any region after it are missing");
    // at only grows by seven from 4, so at <= 4 means no region was added. told keeps this from
    // repeating a message already printed.
    if (at <= 4 && !told)
        platform::PrintLine("Atlas " + disk + " holds no region: the file is cut short or damaged");
}

void ImageBank::LoadSparrowAtlas(const std::string& file, bool midhandle, bool readPixels, int maskRed,
                                 int maskGreen, int maskBlue) {
    std::string text = LoadAtlasString(file);
    XMLParser parser;
    std::unique_ptr<XMLDocument> doc = parser.ParseString(text);
    XMLElement* root = doc->Root();
    // A document without a root element stops the load here, before any page is looked up.
    RequireNotNull(root, "Error loading Atlas " + path + file);
    // The page name comes from the root's imagePath attribute.
    platform::ImagePtr page = LoadAtlasPage(file, root->GetAttribute("imagePath"));
    std::string atlasKey = SaveAtlasToBank(page, file);
    for (XMLElement* child : root->Children()) {
        // Only SubTexture children are regions; other elements are skipped.
        if (child->Name() != "SubTexture") continue;
        // The name is trimmed of low characters; x, y, width and height go through StringToInt.
        AddRegion(page, atlasKey, file, TrimLow(child->GetAttribute("name")),
                  StringToInt(child->GetAttribute("x")), StringToInt(child->GetAttribute("y")),
                  StringToInt(child->GetAttribute("width")), StringToInt(child->GetAttribute("height")),
                  midhandle, readPixels, maskRed, maskGreen, maskBlue);
    }
}

void ImageBank::LoadJsonAtlas(const std::string& file, bool midhandle, bool readPixels, int maskRed,
                              int maskGreen, int maskBlue) {
    std::string text = LoadAtlasString(file);
    JsonValue root = JsonReader(text).Read();
    const JsonValue* meta = root.Member("meta");
    // Without a "meta" member the page name is empty, and LoadAtlasPage checks that like any other
    // name.
    platform::ImagePtr page = LoadAtlasPage(file, meta ? meta->Str("image") : "");
    std::string atlasKey = SaveAtlasToBank(page, file);
    const JsonValue* frames = root.Member("frames");
    // Without "frames" the page is still stored, but the atlas has no regions.
    if (!frames) return;
    // memberNames and memberValues are walked in step, so index i pairs each name with its value.
    for (size_t i = 0; i < frames->memberNames.size(); ++i) {
        const std::string& regionName = frames->memberNames[i];
        const JsonValue& region = frames->memberValues[i];
        const JsonValue* frame = region.Member("frame");
        // A region with no "frame" object is skipped.
        if (!frame) continue;
        // TruncToInt drops fractions toward zero (12.7 gives 12), reads NaN as 0 and clamps to the
        // int range.
        AddRegion(page, atlasKey, file, regionName, TruncToInt(frame->Num("x")), TruncToInt(frame->Num("y")),
                  TruncToInt(frame->Num("w")), TruncToInt(frame->Num("h")), midhandle, readPixels, maskRed,
                  maskGreen, maskBlue);
    }
}

void ImageBank::LoadAtlas(const std::string& file, int format, bool midhandle, bool readPixels, int maskRed,
                          int maskGreen, int maskBlue) {
    // The format number picks the parser: 0 XML, 1 line-based text, 2 JSON.
    switch (format) {
        case 0:
            LoadSparrowAtlas(file, midhandle, readPixels, maskRed, maskGreen, maskBlue);
            break;
        case 1:
            LoadLibGdxAtlas(file, midhandle, readPixels, maskRed, maskGreen, maskBlue);
            break;
        case 2:
            LoadJsonAtlas(file, midhandle, readPixels, maskRed, maskGreen, maskBlue);
            break;
        default:
            platform::Error("Invalid atlas format");
    }
}
