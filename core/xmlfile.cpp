// Reading a data file's text as XML, and the line that names the file when the reader refuses it.
#include "core/xmlfile.hpp"

#include "platform/app.hpp"
#include "platform/storage.hpp"

namespace {

// Text saved as UTF-16 starts with its byte-order mark, or (without one) shows a zero byte beside
// each of its first characters. The reader takes it for text of one byte a character and trips
// over the zeros.
bool LooksLikeUtf16(const std::string& text) {
    if (text.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(text[0]), b1 = static_cast<unsigned char>(text[1]);
    return (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF) || b0 == 0 || b1 == 0;
}

// What is wrong with a data file whose text the game cannot use: for no text, why the file gave
// none (`whyNoText`); text of two bytes a character; or else the line a reader stopped at (`line`,
// 0 for none). Starts with ": " or " "; "" when there is nothing to add.
std::string DataFileFault(const std::string& text, const std::string& whyNoText, int line) {
    if (text.empty()) return ": " + whyNoText;
    if (LooksLikeUtf16(text))
        return ": the file is saved as UTF-16 text; the game reads text of one byte a character (save it as "
               "UTF-8)";
    return line > 0 ? " at line " + std::to_string(line) : "";
}

// Always inlined: the error is raised in the frame of ParseXMLFile, which its trace starts at.
[[gnu::always_inline]] inline std::unique_ptr<XMLDocument> Parse(const std::string& path,
                                                                 const std::string& text,
                                                                 const std::string& whyNoText) {
    XMLParser parser;
    try {
        return parser.ParseString(text);
    } catch (const XMLParseException& e) {
        // The reader's own message cannot know the file: the line names it, and so does the error
        // that goes on, with the reader's as its cause.
        const std::string fault =
            "Error loading " + platform::DiskPath(path) + DataFileFault(text, whyNoText, parser.FailLine());
        platform::PrintLine(fault + " - " + e.Message());
        throw XMLParseException(fault, std::current_exception());
    }
}

}  // namespace

std::unique_ptr<XMLDocument> ParseXMLFile(const std::string& path) {
    const platform::FileRead file = platform::ReadDataFile(path);
    return Parse(path, file.bytes, file.why);
}

std::unique_ptr<XMLDocument> ParseXMLFile(const std::string& path, const std::string& text) {
    return Parse(path, text, "the file is empty");
}
