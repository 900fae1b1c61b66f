// The XML text of a score file: a plain MusicXML file as it is, or the root file
// of a compressed one (.mxl), which its META-INF/container.xml names.
#pragma once

#include <cstdint>
#include <string>

namespace musicxml {

// Tells a compressed score by its content (a zip archive), not by its name.
// `name` stands for the file in messages; more than `limit` bytes, in the file or
// unpacked, is refused. Throws ScoreError.
std::string readScoreText(const std::string& path, const std::string& name, uint64_t limit);

} // namespace musicxml
