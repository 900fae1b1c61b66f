// MuseScore's own demo scores as MusicXML, for the tests that try kxhost on
// scores a real notation program wrote.
#pragma once

#include <string>
#include <vector>

// Every demo MuseScore installs, converted by MuseScore once per build folder
// (into the scratch folder, then reused), in name order; none when MuseScore
// is not installed.
std::vector<std::string> demoScores();
