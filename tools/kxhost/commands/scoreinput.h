// A MusicXML score as an input of a command (native builds, where the MusicXML
// commands are).
#pragma once

#include "musicxml/score.h"
#include "tools/kxhost/commands/commandfiles.h"

namespace kxhost {

inline const InputKind kScoreInput{"score", musicxml::kMaxScoreBytes};

} // namespace kxhost
