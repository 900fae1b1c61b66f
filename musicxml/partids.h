// Giving a part a new id in a score it is copied into: the part, its
// instruments and the notes and sounds that name them.
#pragma once

#include <map>
#include <string>

namespace pugi {
class xml_node;
} // namespace pugi

namespace musicxml {

using InstrumentIds = std::map<std::string, std::string>; // old id -> new id

// Gives `scorePart` the id `id` and its instruments the ids "<id>-I1", "<id>-I2", ...
// in order (MIDI devices and instruments follow the instrument they name).
// Returns the instruments' old ids with their new ones.
InstrumentIds renameScorePart(pugi::xml_node scorePart, const std::string& id);

// The instruments of `from` (a <score-part>) as those of `to`, one for one in
// order; one that `to` lacks becomes its first.
InstrumentIds matchInstruments(pugi::xml_node from, pugi::xml_node to);

// Renames the instruments that the notes and sounds of `measure` name.
void renameInstrumentsIn(pugi::xml_node measure, const InstrumentIds& ids);

} // namespace musicxml
