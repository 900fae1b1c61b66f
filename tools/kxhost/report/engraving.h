// Engraved pages of a MusicXML score, made by one of two engravers run as
// programs of their own: Verovio (the project's Node.js side in
// tools/engrave), which keeps the file's system and page breaks and its
// measure numbers and numbers every system start, or MuseScore 3, which keeps
// the breaks but lays out margins and numbers itself.
#pragma once

#include <string>
#include <vector>

namespace kxhost {

enum class Engraver { verovio, musescore };
enum class PageFormat { svg, png };

// "verovio" or "musescore" (a usage error otherwise).
Engraver parseEngraver(const std::string& name);

// The extension of a page file, "svg" or "png".
const char* extensionOf(PageFormat format);

// Whether a file of that name is one of the pages engrave writes for `stem`
// in the format, or removes as left from an earlier engraving: `stem`-N.
bool isPageFile(const std::string& fileName, const std::string& stem, PageFormat format);

// Engraves the score in the file `score` (plain MusicXML, or for MuseScore
// anything it reads) into `directory`, as `stem`-1, `stem`-2, ... with the
// format's extension, after removing the pages of an earlier engraving of the
// same name. Returns the page files in page order. Throws Failure naming the
// score and what went wrong.
std::vector<std::string> engrave(Engraver engraver,
                                 const std::string& score,
                                 const std::string& directory,
                                 const std::string& stem,
                                 PageFormat format);

// The pages of a plain MusicXML text engraved by Verovio, as SVG text each.
// Every page's own ids begin with `idPrefix`, so the pages of several
// engravings can stand in one HTML document. `name` stands for the score in
// messages. Throws Failure.
std::vector<std::string>
verovioPages(const std::string& musicxml, const std::string& name, const std::string& idPrefix);

} // namespace kxhost
