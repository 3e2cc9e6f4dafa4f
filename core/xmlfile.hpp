#pragma once
// Reading a data file's text as XML, and the line that names the file when the reader refuses it.
#include <memory>
#include <string>

#include "core/xml.hpp"

// The parsed document of the data file `path` ("data/act1.xml"), read through platform's
// ReadDataFile. When the reader refuses the text, one line goes out first, "Error loading " + the
// file's path on the disk + what is wrong with the file in words a player or modder can act on
// (why the file gave no text; text of two bytes a character; or the line the reader stopped at) +
// the reader's message, and an XMLParseException that names the file goes on to the caller, the
// reader's own as its cause: at start-up it ends the program, and the message box names the file
// too. Never inlined: the error's trace starts here, in every build type.
[[gnu::noinline]] std::unique_ptr<XMLDocument> ParseXMLFile(const std::string& path);
// The same for text at hand, told as read from `path`.
[[gnu::noinline]] std::unique_ptr<XMLDocument> ParseXMLFile(const std::string& path, const std::string& text);
