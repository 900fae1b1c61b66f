// Replacing a file with new text so that the old one survives every failure.
#pragma once

#include <string>

#include "simhost/control/files.h"

namespace sim {

// Writes text to path, or leaves path as it was. A symbolic link is followed
// and its target written; anything but a regular file (a folder, a device, a
// FIFO) and a file without write permission is refused. The text goes to a
// new file of a unique name beside the target, is flushed to the disk, takes
// the old file's permissions and then replaces it in one rename; the folder
// is flushed too. Errors name the file written and the system's cause.
// kxhost writes its own result files (MusicXML, pictures) through it too.
SIM_API FileResult replaceFile(const std::string& path, const std::string& text);

} // namespace sim
