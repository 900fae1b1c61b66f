#include "simhost/json/entryjson.h"

#include <cstdio>

namespace sim {

namespace {

constexpr int64_t kMaxNotes = 12;

std::string flagText(uint32_t flags) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", flags);
    return text;
}

Json noteJson(const EntryNote& n) {
    return Json{{"number", n.number},
                {"pitch", static_cast<int16_t>(n.pitch)},
                {"alteration", static_cast<int16_t>(n.alteration)},
                {"flags", flagText(n.flags)}};
}

Json entryJson(const Entry& e) {
    Json notes = Json::array();
    for (const EntryNote& n : e.notes) notes.push_back(noteJson(n));
    return Json{{"duration", e.duration}, {"flags", flagText(e.flags)}, {"notes", notes}};
}

EntryNote readNote(const Json& n, const std::string& at) {
    allowOnly(n, at, {"number", "pitch", "alteration", "flags"});
    EntryNote note;
    note.number = static_cast<int16_t>(readMember(n, "number", at, -32768, 32767, 0));
    note.pitch = static_cast<uint16_t>(readMember(n, "pitch", at, -32768, 65535, 0));
    note.alteration = static_cast<uint16_t>(readMember(n, "alteration", at, -32768, 65535, 0));
    note.flags = static_cast<uint32_t>(readMember(n, "flags", at, 0, UINT32_MAX, 0));
    return note;
}

Entry readEntry(const Json& e, const std::string& at) {
    allowOnly(e, at, {"duration", "flags", "notes"});
    Entry entry;
    entry.duration = readField<int32_t>(e, "duration", at, 0);
    entry.flags = static_cast<uint32_t>(readMember(e, "flags", at, 0, UINT32_MAX, 0));
    if (e.contains("notes")) {
        const Json& notes = requireArray(e, "notes", at);
        if (static_cast<int64_t>(notes.size()) > kMaxNotes)
            fail(at + "/notes", "an entry holds at most 12 notes");
        for (size_t k = 0; k < notes.size(); ++k)
            entry.notes.push_back(readNote(notes[k], at + "/notes/" + std::to_string(k)));
    }
    return entry;
}

} // namespace

void writeEntries(const Document& doc, Json& out) {
    Json layers = Json::array();
    for (const auto& [cell, entries] : doc.entries) {
        Json list = Json::array();
        for (const Entry& e : entries) list.push_back(entryJson(e));
        layers.push_back(Json{{"staff", std::get<0>(cell)},
                              {"measure", std::get<1>(cell)},
                              {"layer", std::get<2>(cell)},
                              {"entries", list}});
    }
    if (!layers.empty()) out["layers"] = layers;
    Json hidden = Json::array();
    for (int16_t layer : doc.hiddenLayers) hidden.push_back(layer);
    if (!hidden.empty()) out["hiddenLayers"] = hidden;
}

void readEntries(const Json& json, Document& doc) {
    if (auto layers = json.find("layers"); layers != json.end()) {
        if (!layers->is_array()) fail("/layers", "expected an array");
        for (size_t i = 0; i < layers->size(); ++i) {
            const std::string at = "/layers/" + std::to_string(i);
            const Json& l = (*layers)[i];
            allowOnly(l, at, {"staff", "measure", "layer", "entries"});
            const auto staff = readField<int16_t>(l, "staff", at, 1);
            const auto measure = readField<int16_t>(l, "measure", at, 1);
            const auto layer = readField<int16_t>(l, "layer", at, 0, kHostLayers - 1);
            const Json& list = requireArray(l, "entries", at);
            if (list.empty()) fail(at + "/entries", "a layer without entries is left out");
            std::vector<Entry> entries;
            for (size_t k = 0; k < list.size(); ++k)
                entries.push_back(readEntry(list[k], at + "/entries/" + std::to_string(k)));
            if (!doc.entries.emplace(std::make_tuple(staff, measure, layer), std::move(entries))
                     .second)
                fail(at,
                     "staff " + std::to_string(staff) + ", measure " + std::to_string(measure) +
                         ", layer " + std::to_string(layer) + " is given twice");
        }
    }
    if (auto hidden = json.find("hiddenLayers"); hidden != json.end()) {
        if (!hidden->is_array()) fail("/hiddenLayers", "expected an array");
        for (size_t i = 0; i < hidden->size(); ++i)
            doc.hiddenLayers.insert(static_cast<int16_t>(readNumber(
                (*hidden)[i], "/hiddenLayers/" + std::to_string(i), 0, kHostLayers - 1)));
    }
}

} // namespace sim
