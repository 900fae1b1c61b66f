// Document files in and out of the current document (docs/document-format.md).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "simhost/control/simapi.h"

namespace sim {

// The outcome of reading or writing a document file. On failure `error` names the
// file, the place (line and column, or a JSON pointer such as /measures/3/barline)
// and the problem: "song.json: /measures/3/barline: 9 is out of range (0 to 15)".
struct FileResult {
    bool ok = true;
    std::string error;
};

// The largest document file that is read.
constexpr uint64_t kMaxDocumentBytes = 64u * 1024 * 1024;

// Replaces the current document's records, parts, fonts, selection and measure
// lengths with the file's; the current part becomes 0 and the document path the
// file's. Only a regular file of at most kMaxDocumentBytes is read (a FIFO or a
// device is refused, not waited on). On failure the document is left as it was.
SIM_API FileResult openDocument(const std::string& path);
// Writes the current document. The file is replaced only by a complete new
// one; a link is followed, anything but a regular file and a read-only file
// are refused, the file's permissions stay (simhost/json/filereplace.h).
SIM_API FileResult saveDocument(const std::string& path);
// The host version the current document records ("hostVersion" in its file),
// if it records one; a run that is not told a version uses it.
SIM_API std::optional<uint32_t> documentHostVersion();
// The same on text in memory; `name` stands for the file in messages.
SIM_API FileResult readDocumentText(const std::string& text, const std::string& name);
SIM_API std::string documentText();

} // namespace sim
