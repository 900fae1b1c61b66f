// The files the local page is made of: its own HTML, script and style, the
// project's engraving module and Verovio from the project's pinned npm
// install. They are read once, when the server starts, and served from
// memory; nothing comes from the network, and no request names a file.
#pragma once

#include <map>
#include <string>

namespace kxhost {

struct PageFile {
    std::string contentType;
    std::string bytes;
};

// Every file, by the path the page asks for it under ("/page.js"); the page
// itself is "/". `site` holds the page's own files, `engrave` is the project's
// Node.js folder. Throws Failure naming a file that is not there and what
// brings it.
std::map<std::string, PageFile> readPageFiles(const std::string& site, const std::string& engrave);

} // namespace kxhost
