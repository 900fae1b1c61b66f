#include "musicxml/partids.h"

#include <cstring>
#include <pugixml.hpp>
#include <vector>

namespace musicxml {

namespace {

void renameAttribute(pugi::xml_node element, const InstrumentIds& ids) {
    pugi::xml_attribute id = element.attribute("id");
    auto found = ids.find(id.value());
    if (id && found != ids.end()) id.set_value(found->second.c_str());
}

std::vector<std::string> instrumentIds(pugi::xml_node scorePart) {
    std::vector<std::string> out;
    for (pugi::xml_node i : scorePart.children("score-instrument"))
        out.push_back(i.attribute("id").value());
    return out;
}

} // namespace

InstrumentIds renameScorePart(pugi::xml_node scorePart, const std::string& id) {
    InstrumentIds ids;
    const std::vector<std::string> old = instrumentIds(scorePart);
    for (size_t i = 0; i < old.size(); ++i) ids[old[i]] = id + "-I" + std::to_string(i + 1);
    scorePart.attribute("id").set_value(id.c_str());
    for (pugi::xml_node c : scorePart.children()) {
        if (std::strcmp(c.name(), "score-instrument") == 0 ||
            std::strcmp(c.name(), "midi-device") == 0 ||
            std::strcmp(c.name(), "midi-instrument") == 0)
            renameAttribute(c, ids);
    }
    return ids;
}

InstrumentIds matchInstruments(pugi::xml_node from, pugi::xml_node to) {
    InstrumentIds ids;
    const std::vector<std::string> old = instrumentIds(from), now = instrumentIds(to);
    if (now.empty()) return ids;
    for (size_t i = 0; i < old.size(); ++i) ids[old[i]] = i < now.size() ? now[i] : now.front();
    return ids;
}

void renameInstrumentsIn(pugi::xml_node measure, const InstrumentIds& ids) {
    if (ids.empty()) return;
    for (pugi::xml_node note : measure.children("note"))
        for (pugi::xml_node i : note.children("instrument")) renameAttribute(i, ids);
    // A sound (of the measure or of a direction) may switch instruments.
    for (const pugi::xpath_node& sound : measure.select_nodes(".//sound"))
        for (pugi::xml_node c : sound.node().children())
            if (std::strcmp(c.name(), "midi-instrument") == 0 ||
                std::strcmp(c.name(), "midi-device") == 0)
                renameAttribute(c, ids);
}

} // namespace musicxml
