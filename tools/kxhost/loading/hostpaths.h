// Where kxhost finds its files when the user names none, and how it hands a
// path to the operating system.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kxhost {

// The plug-in built beside this kxhost (in the build tree or an unpacked build),
// or "" when there is none to be found.
std::string defaultPlugin();

// The bundled example document, or "" when it is not there.
std::string defaultDocument();

// The project's Node.js side (tools/engrave of the checkout kxhost was built
// from): the scripts that run Verovio and their installed packages. Always
// this folder, whatever the command line or a score names.
std::string engraveDirectory();

// Every bundled example document, in name order; none when they are not there.
std::vector<std::string> bundledDocuments();

// The path as the operating system should see it. Under Wine a Unix absolute path
// ("/tmp/doc.json") names the file through drive Z:, as it does for the Wine
// loader; every other path, and every path elsewhere, passes unchanged.
std::string nativePath(const std::string& path);

// The native path of a UTF-8 name as the standard library's file functions
// take it (wide on Windows).
std::filesystem::path osPath(const std::string& path);

// Whether Windows takes the file the path names for a device, in whatever folder
// it is: its name before the first dot is NUL, CON, PRN, AUX, COM1 to COM9 or
// LPT1 to LPT9, in any case ("nul.json" is the null device). Answered the same
// on every system.
bool namesAWindowsDevice(const std::string& path);

// "names a device on Windows, not a file" for such a path where kxhost runs on
// Windows, so that a file argument is refused for the real reason instead of
// reading or writing the device; "" otherwise, and elsewhere, where the name is
// an ordinary file's.
std::string devicePathProblem(const std::string& path);

} // namespace kxhost
