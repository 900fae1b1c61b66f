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
// is flushed too. Errors name the file as `path` spells it and the system's
// cause. kxhost writes its own result files (MusicXML, pictures) through it too.
SIM_API FileResult replaceFile(const std::string& path, const std::string& text);

// "" when replaceFile would go ahead with `path`; else why it would refuse,
// without the name: "is a folder", "is not a regular file", "is read-only",
// "cannot follow the link: Too many levels of symbolic links". Asks the
// system only; a missing file (or folder) is left for the write to find.
SIM_API std::string writeProblem(const std::string& path);

// The folder a file of that name lives in, as the name spells it; "." for a
// bare name.
SIM_API std::string folderOf(const std::string& path);

} // namespace sim
