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
// The same on a file's bytes, read already.
std::string scoreTextOf(std::string bytes, const std::string& name, uint64_t limit);

// "song.musicxml: 52428816 bytes; scores of more than 41943040 bytes are not read".
std::string tooLargeMessage(const std::string& name, uint64_t size, uint64_t limit);

} // namespace musicxml
