#include "musicxml/importdocument.h"

#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "musicxml/layoutflags.h"
#include "musicxml/measurenumber.h"
#include "simhost/control/documenttree.h"
#include "simhost/simhost.h"

namespace musicxml {

namespace {

using Json = nlohmann::ordered_json;

// The host's usual system frame and staff spacing, as its own documents hold them.
constexpr int32_t kSystemTop = -96, kSystemBottom = -120, kScaleA = 100, kScaleB = 6144;
constexpr int32_t kStaffSpacing = -288;
constexpr int32_t kDigitZero = 48, kDecimal = 10;
constexpr const char* kCountFromOne = "0x0080";
// What the host puts into a text block it makes.
constexpr int32_t kNewBlockSetting = 100;
constexpr const char* kNewBlockFlags = "0x1A08";

std::string hexWord(uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", word);
    return text;
}

// The measure record's bytes outside its named flag words: the width in the first two.
std::string measureBytes(int16_t width) {
    char low[4], high[4];
    std::snprintf(low, sizeof low, "%02x", static_cast<uint16_t>(width) & 0xFF);
    std::snprintf(high, sizeof high, "%02x", (static_cast<uint16_t>(width) >> 8) & 0xFF);
    return std::string(low) + " " + high +
           " 00 00 00 00 00 00 .. .. .. .. 00 00 00 00 .. .. 00 00 00 00 00 00 00 00";
}

Json measuresOf(const Score& score) {
    Json measures = Json::array();
    const size_t count = score.layout().front().measures.size();
    for (size_t i = 0; i < count; ++i) {
        const MeasureLayout measure = importedMeasure(score.layout(), i);
        const RecordFlags flags = flagsOf(measure);
        Json m = {{"measure", i + 1},
                  {"aux", hexWord(flags.aux)},
                  {"me", hexWord(flags.me)},
                  {"barline", measure.barline},
                  {"new", hexWord(flags.extra)},
                  {"leftBarline", measure.leftBarline}};
        if (score.widths()[i] != 0) m["bytes"] = measureBytes(score.widths()[i]);
        measures.push_back(m);
    }
    return measures;
}

// A new region wherever the numbers shown do not go on by one, or their text
// around the count changes ("4 4a 5" is three regions).
Json regionsOf(const PartLayout& part) {
    Json regions = Json::array();
    MeasureNumber previous;
    for (size_t i = 0; i < part.measures.size(); ++i) {
        // The score read every number it kept into this form.
        const MeasureNumber number = readMeasureNumber(part.measures[i].number).value();
        if (i == 0 || number.value != previous.value + 1 || number.prefix != previous.prefix ||
            number.suffix != previous.suffix) {
            const auto item = regions.size() + 1;
            Json region = {{"region", item},
                           {"layout", "current"},
                           {"startMeasure", i + 1},
                           {"lastMeasure", i + 1},
                           {"startChar", kDigitZero},
                           {"base", kDecimal},
                           {"startNumber", number.value}};
            if (!number.prefix.empty()) region["prefix"] = number.prefix;
            if (!number.suffix.empty()) region["suffix"] = number.suffix;
            region["flags"] = kCountFromOne;
            region["id"] = item;
            regions.push_back(region);
        }
        regions.back()["lastMeasure"] = i + 1;
        previous = number;
    }
    return regions;
}

Json systemsOf(const PartLayout& part, Json& freezes) {
    Json systems = Json::array();
    const auto count = static_cast<int32_t>(part.measures.size());
    for (int32_t i = 0; i < count; ++i) {
        if (!part.measures[i].systemStart) continue;
        int32_t end = i + 1;
        while (end < count && !part.measures[end].systemStart) ++end;
        systems.push_back({{"system", systems.size() + 1},
                           {"top", kSystemTop},
                           {"indent", part.measures[i].indent},
                           {"bottom", kSystemBottom},
                           {"firstMeasure", i + 1},
                           {"lastMeasure", end},
                           {"scaleA", kScaleA},
                           {"scaleB", kScaleB}});
        freezes.push_back({{"measure", i + 1}, {"lastMeasure", end}, {"word1", 1}});
    }
    return systems;
}

// List 0 and one list per system, each with the same staves top to bottom.
Json staffListsOf(const std::vector<int16_t>& staves, size_t systems) {
    Json entries = Json::array();
    for (size_t i = 0; i < staves.size(); ++i)
        entries.push_back({{"staff", staves[i]}, {"position", kStaffSpacing * int32_t(i)}});
    Json lists = Json::array();
    for (size_t list = 0; list <= systems; ++list)
        lists.push_back({{"list", list}, {"staves", entries}});
    return lists;
}

Json restsOf(const std::vector<MeasureLayout>& measures) {
    Json rests = Json::array();
    for (size_t i = 0; i < measures.size(); ++i)
        if (measures[i].rest > 0)
            rests.push_back({{"measure", i + 1}, {"lastMeasure", i + measures[i].rest}});
    return rests;
}

Json partOf(int16_t id,
            const std::string& name,
            const PartLayout& systemsFrom,
            const std::vector<MeasureLayout>& restsFrom,
            const std::vector<int16_t>& staves) {
    Json freezes = Json::array();
    Json systems = systemsOf(systemsFrom, freezes);
    Json part = {{"id", id}, {"name", name}, {"systems", systems}, {"freezes", freezes}};
    part["staffLists"] = staffListsOf(staves, systems.size());
    Json rests = restsOf(restsFrom);
    if (!rests.empty()) part["rests"] = rests;
    return part;
}

// A name as the host's 8-bit texts hold it: one byte a character up to U+00FF
// (written back in UTF-8 for the document file), '?' for any other character.
std::string latin1Text(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out += utf8[i++];
            continue;
        }
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        bool sound = length > 1 && i + length <= utf8.size();
        for (size_t k = 1; sound && k < length; ++k)
            sound = (static_cast<uint8_t>(utf8[i + k]) & 0xC0) == 0x80;
        if (sound && length == 2 && lead >= 0xC2 && lead <= 0xC3) {
            out += utf8.substr(i, 2); // U+0080 to U+00FF
        } else {
            out += '?';
        }
        i += sound ? length : 1;
    }
    return out;
}

void addNameText(int16_t number, const std::string& name, Json& blocks, Json& texts) {
    blocks.push_back({{"block", number},
                      {"rawText", number},
                      {"setting", kNewBlockSetting},
                      {"flags", kNewBlockFlags}});
    texts.push_back({{"text", number}, {"chars", latin1Text(name)}});
}

// The first staff of each part carries the part's full and abbreviated names,
// each through a text block and its raw text: the full name numbered like the
// staff, the abbreviated one like the part but after every staff's number, so
// the two never meet.
void addStaffNames(const Score& score,
                   const std::vector<std::vector<int16_t>>& stavesOf,
                   Json& document) {
    int32_t staffCount = 0;
    for (const std::vector<int16_t>& staves : stavesOf)
        staffCount += static_cast<int32_t>(staves.size());
    Json staves = Json::array(), blocks = Json::array(), texts = Json::array();
    for (size_t k = 0; k < stavesOf.size(); ++k) {
        const ScorePart& part = score.parts()[k];
        for (size_t i = 0; i < stavesOf[k].size(); ++i) {
            const int16_t staff = stavesOf[k][i];
            Json record = {{"staff", staff}};
            if (i == 0 && !part.name.empty()) {
                record["fullNameBlock"] = staff;
                addNameText(staff, part.name, blocks, texts);
            }
            // Block numbers are 16-bit; past them a name would land on another's.
            const int32_t number = staffCount + static_cast<int32_t>(k) + 1;
            if (i == 0 && !part.abbreviation.empty() && number <= INT16_MAX) {
                record["abbreviatedNameBlock"] = number;
                addNameText(static_cast<int16_t>(number), part.abbreviation, blocks, texts);
            }
            staves.push_back(record);
        }
    }
    document["staves"] = staves;
    if (!blocks.empty()) {
        document["textBlocks"] = blocks;
        document["blockTexts"] = texts;
    }
}

// The rests of the score: where every part rests, for as long as every part does.
std::vector<MeasureLayout> sharedRests(const ScoreLayout& layout) {
    std::vector<MeasureLayout> shared = layout.front().measures;
    for (const PartLayout& part : layout)
        for (size_t i = 0; i < shared.size(); ++i)
            if (part.measures[i].rest != shared[i].rest) shared[i].rest = 0;
    return shared;
}

// Names come from the file as they are; bytes that are no UTF-8 become
// U+FFFD, as the JSON library writes them. Only a string with a byte past
// ASCII can hold such bytes.
void mendUtf8(Json& value) {
    if (value.is_structured()) {
        for (Json& member : value) mendUtf8(member);
        return;
    }
    if (!value.is_string()) return;
    const std::string& text = value.get_ref<const std::string&>();
    for (const char c : text) {
        if (static_cast<uint8_t>(c) < 0x80) continue;
        value = Json::parse(value.dump(-1, ' ', false, Json::error_handler_t::replace));
        return;
    }
}

} // namespace

void importScore(const Score& score, const std::map<int16_t, const Score*>& partLayouts) {
    Json durations = Json::array();
    for (size_t i = 0; i < score.durations().size(); ++i)
        durations.push_back({{"measure", i + 1}, {"units", score.durations()[i]}});

    // Rests are split at a new piece unless the document says otherwise.
    Json preferences = Json::array({
        {{"tag", "ot25"}, {"item", -2}, {"inci", 0}, {"words", {2, 0, 96, 48, 1, 0}}},
        {{"tag", "ot25"}, {"item", -2}, {"inci", 1}, {"words", {0, 24, 0, 0, 0, 0}}},
        {{"tag", "ot83"}, {"item", -2}, {"inci", 0}, {"words", {0, 0, 0, 0, 0, 0}}},
    });

    Json parts = Json::array();
    std::vector<std::vector<int16_t>> stavesOf;
    std::vector<int16_t> all;
    for (const ScorePart& part : score.parts()) {
        stavesOf.emplace_back();
        for (int16_t s = 0; s < part.staves; ++s) {
            all.push_back(static_cast<int16_t>(all.size() + 1));
            stavesOf.back().push_back(all.back());
        }
    }
    const ScoreLayout& layout = score.layout();
    parts.push_back(partOf(0, "Score", layout.front(), sharedRests(layout), all));
    for (size_t k = 0; k < score.parts().size(); ++k) {
        const auto id = static_cast<int16_t>(k + 1);
        const std::string& name = score.parts()[k].name;
        auto own = partLayouts.find(id);
        const PartLayout* from = &layout[k];
        if (own != partLayouts.end()) {
            from = &own->second->layout().front();
            if (from->measures.size() != layout.front().measures.size())
                throw ScoreError(
                    own->second->name() + ": " + std::to_string(from->measures.size()) +
                    " measures; the layout of part " + std::to_string(id) + " needs the score's " +
                    std::to_string(layout.front().measures.size()));
        }
        parts.push_back(partOf(id,
                               name.empty() ? "Part " + std::to_string(id) : name,
                               own != partLayouts.end() ? *from : layout.front(),
                               from->measures,
                               stavesOf[k]));
    }

    Json document = {{"format", "kx-document"},
                     {"version", 1},
                     {"durations", durations},
                     {"measures", measuresOf(score)},
                     {"numberRegions", regionsOf(layout.front())},
                     {"preferences", preferences},
                     {"parts", parts}};
    addStaffNames(score, stavesOf, document);
    mendUtf8(document);
    // The host takes the tree as it is: written out as text, it would only be
    // parsed again.
    sim::FileResult made = sim::readDocumentTree(document, score.name());
    if (!made.ok) throw ScoreError(made.error);
}

} // namespace musicxml
