#include "musicxml/importdocument.h"

#include <cstdint>
#include <nlohmann/json.hpp>

#include "abi/lebytes.h"
#include "musicxml/layoutflags.h"
#include "musicxml/measurenumber.h"
#include "simhost/control/documentdraft.h"
#include "simhost/tags.h"

namespace musicxml {

namespace {

using sim::DocumentDraft;
namespace tags = sim::tags;

// The host's usual system frame and staff spacing, as its own documents hold them.
constexpr int32_t kSystemTop = -96, kSystemBottom = -120, kScaleA = 100, kScaleB = 6144;
constexpr int32_t kStaffSpacing = -288;
constexpr int32_t kDigitZero = 48, kDecimal = 10;
constexpr uint16_t kCountFromOne = 0x0080;
// What the host puts into a text block it makes.
constexpr int32_t kNewBlockSetting = 100;
constexpr uint16_t kNewBlockFlags = 0x1A08;
// The measure record's size; its width is the first word, which no named field holds.
constexpr size_t kMeasureBytes = 26;
// Preference records for the whole document, and their size.
constexpr uint16_t kWholeDocument = 0xFFFE;
constexpr uint32_t kPreferenceBytes = 12;

uint16_t word(size_t number) { return static_cast<uint16_t>(number); }

void putMeasures(const Score& score, DocumentDraft& draft) {
    const size_t count = score.layout().front().measures.size();
    std::vector<uint8_t> widthBytes(kMeasureBytes, 0);
    for (size_t i = 0; i < count; ++i) {
        const MeasureLayout measure = importedMeasure(score.layout(), i);
        const RecordFlags flags = flagsOf(measure);
        const int16_t width = score.widths()[i];
        le::put16(widthBytes.data(), 0, static_cast<uint16_t>(width));
        draft.putFields(0,
                        tags::kMeasure,
                        word(i + 1),
                        0,
                        {{"aux", flags.aux},
                         {"me", flags.me},
                         {"barline", measure.barline},
                         {"new", flags.extra},
                         {"leftBarline", measure.leftBarline}},
                        widthBytes);
    }
}

// A new region wherever the numbers shown do not go on by one, or their text
// around the count changes ("4 4a 5" is three regions).
void putRegions(const PartLayout& part, DocumentDraft& draft) {
    uint16_t item = 0;
    size_t first = 0;
    MeasureNumber start, previous;
    const auto putRegion = [&](size_t last) {
        // An empty text leaves its field zero, as a region without one.
        draft.putFields(0,
                        tags::kNumberRegion,
                        item,
                        0,
                        {{"startMeasure", static_cast<int64_t>(first + 1)},
                         {"lastMeasure", static_cast<int64_t>(last + 1)},
                         {"startChar", kDigitZero},
                         {"base", kDecimal},
                         {"startNumber", start.value},
                         {"prefix", 0, &start.prefix},
                         {"suffix", 0, &start.suffix},
                         {"flags", kCountFromOne},
                         {"id", item}});
    };
    for (size_t i = 0; i < part.measures.size(); ++i) {
        // The score read every number it kept into this form.
        const MeasureNumber number = readMeasureNumber(part.measures[i].number).value();
        if (i == 0 || number.value != previous.value + 1 || number.prefix != previous.prefix ||
            number.suffix != previous.suffix) {
            if (i > 0) putRegion(i - 1);
            ++item;
            first = i;
            start = number;
        }
        previous = number;
    }
    if (!part.measures.empty()) putRegion(part.measures.size() - 1);
}

// The part's systems, a freeze record for each, and its staff lists: list 0
// and one per system, each with the same staves top to bottom.
void putSystems(int16_t id,
                const PartLayout& part,
                const std::vector<int16_t>& staves,
                DocumentDraft& draft) {
    const auto putList = [&](uint16_t list) {
        for (size_t i = 0; i < staves.size(); ++i)
            draft.putFields(id,
                            tags::kSystemStaff,
                            list,
                            word(i),
                            {{"staff", staves[i]}, {"position", kStaffSpacing * int32_t(i)}});
    };
    putList(0);
    uint16_t system = 0;
    const size_t count = part.measures.size();
    for (size_t i = 0; i < count; ++i) {
        if (!part.measures[i].systemStart) continue;
        size_t end = i + 1;
        while (end < count && !part.measures[end].systemStart) ++end;
        ++system;
        draft.putFields(id,
                        tags::kSystem,
                        system,
                        0,
                        {{"top", kSystemTop},
                         {"indent", part.measures[i].indent},
                         {"bottom", kSystemBottom},
                         {"firstMeasure", static_cast<int64_t>(i + 1)},
                         {"lastMeasure", static_cast<int64_t>(end)},
                         {"scaleA", kScaleA},
                         {"scaleB", kScaleB}});
        draft.putFields(id,
                        tags::kFreeze,
                        word(i + 1),
                        0,
                        {{"lastMeasure", static_cast<int64_t>(end)}, {"word1", 1}});
        putList(system);
    }
}

void putRests(int16_t id, const std::vector<MeasureLayout>& measures, DocumentDraft& draft) {
    for (size_t i = 0; i < measures.size(); ++i)
        if (measures[i].rest > 0)
            draft.putFields(id,
                            tags::kRest,
                            word(i + 1),
                            0,
                            {{"lastMeasure", static_cast<int64_t>(i + measures[i].rest)}});
}

// Names come from the file as they are; bytes that are no UTF-8 become
// U+FFFD, as the JSON library writes them, so that a document saved and read
// again holds the same names. Only a name with a byte past ASCII can hold such
// bytes.
std::string mendedUtf8(const std::string& text) {
    for (const char c : text) {
        if (static_cast<uint8_t>(c) < 0x80) continue;
        using Json = nlohmann::ordered_json;
        return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace))
            .get<std::string>();
    }
    return text;
}

void putPart(int16_t id,
             const std::string& name,
             const PartLayout& systemsFrom,
             const std::vector<MeasureLayout>& restsFrom,
             const std::vector<int16_t>& staves,
             DocumentDraft& draft) {
    draft.addPart(id, mendedUtf8(name));
    putSystems(id, systemsFrom, staves, draft);
    putRests(id, restsFrom, draft);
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
        // A stray continuation byte (0x80 to 0xBF) gets length 1 and so fails the test below, as
        // does a sequence cut off by the end of the text.
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        bool sound = length > 1 && i + length <= utf8.size();
        for (size_t k = 1; sound && k < length; ++k)
            sound = (static_cast<uint8_t>(utf8[i + k]) & 0xC0) == 0x80;
        // Leads 0xC2 and 0xC3 cover exactly U+0080 to U+00FF; 0xC0 and 0xC1 would be overlong
        // forms of ASCII and become '?'.
        if (sound && length == 2 && lead >= 0xC2 && lead <= 0xC3) {
            out += utf8.substr(i, 2); // U+0080 to U+00FF
        } else {
            out += '?';
        }
        // A well-formed character is skipped whole and costs one '?' however many bytes it has;
        // after a malformed one the scan moves on a single byte to find the next lead.
        i += sound ? length : 1;
    }
    return out;
}

void putNameText(int16_t number, const std::string& name, DocumentDraft& draft) {
    draft.putFields(
        0,
        tags::kTextBlock,
        static_cast<uint16_t>(number),
        0,
        {{"rawText", number}, {"setting", kNewBlockSetting}, {"flags", kNewBlockFlags}});
    draft.putText(tags::kBlockText, static_cast<uint16_t>(number), latin1Text(name));
}

// The first staff of each part carries the part's full and abbreviated names,
// each through a text block and its raw text: the full name numbered like the
// staff, the abbreviated one like the part but after every staff's number, so
// the two never meet.
void putStaves(const Score& score,
               const std::vector<std::vector<int16_t>>& stavesOf,
               DocumentDraft& draft) {
    int32_t staffCount = 0;
    for (const std::vector<int16_t>& staves : stavesOf)
        staffCount += static_cast<int32_t>(staves.size());
    for (size_t k = 0; k < stavesOf.size(); ++k) {
        const ScorePart& part = score.parts()[k];
        for (size_t i = 0; i < stavesOf[k].size(); ++i) {
            const int16_t staff = stavesOf[k][i];
            int16_t fullName = 0, abbreviatedName = 0;
            if (i == 0 && !part.name.empty()) {
                fullName = staff;
                putNameText(staff, part.name, draft);
            }
            // Block numbers are 16-bit; past them a name would land on another's.
            const int32_t number = staffCount + static_cast<int32_t>(k) + 1;
            if (i == 0 && !part.abbreviation.empty() && number <= INT16_MAX) {
                abbreviatedName = static_cast<int16_t>(number);
                putNameText(abbreviatedName, part.abbreviation, draft);
            }
            // A staff without a name block holds 0 there, as one given none.
            draft.putFields(
                0,
                tags::kStaff,
                static_cast<uint16_t>(staff),
                0,
                {{"fullNameBlock", fullName}, {"abbreviatedNameBlock", abbreviatedName}});
        }
    }
}

// The rests of the score: where every part rests, for as long as every part does.
std::vector<MeasureLayout> sharedRests(const ScoreLayout& layout) {
    // Starts from the first part's rests and clears those another part does not match. Lengths
    // must be equal: 4 measures in one part and 2 in another at the same place leave none.
    // Indexing the other parts by this one's size needs the equal counts that readParts enforces.
    std::vector<MeasureLayout> shared = layout.front().measures;
    for (const PartLayout& part : layout)
        for (size_t i = 0; i < shared.size(); ++i)
            if (part.measures[i].rest != shared[i].rest) shared[i].rest = 0;
    return shared;
}

std::vector<uint8_t> preferenceWords(std::initializer_list<uint16_t> words) {
    std::vector<uint8_t> bytes(kPreferenceBytes, 0);
    uint32_t at = 0;
    for (const uint16_t w : words) {
        le::put16(bytes.data(), at, w);
        at += 2;
    }
    return bytes;
}

} // namespace

void importScore(const Score& score, const std::map<int16_t, const Score*>& partLayouts) {
    DocumentDraft draft;
    for (size_t i = 0; i < score.durations().size(); ++i)
        draft.setMeasureDuration(static_cast<int16_t>(i + 1), score.durations()[i]);
    putMeasures(score, draft);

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
    putStaves(score, stavesOf, draft);
    putRegions(layout.front(), draft);
    // Rests are split at a new piece unless the document says otherwise.
    draft.putBytes(
        fxtag('o', 't', '2', '5'), kWholeDocument, 0, preferenceWords({2, 0, 96, 48, 1, 0}));
    draft.putBytes(
        fxtag('o', 't', '2', '5'), kWholeDocument, 1, preferenceWords({0, 24, 0, 0, 0, 0}));
    draft.putBytes(fxtag('o', 't', '8', '3'), kWholeDocument, 0, preferenceWords({}));

    try {
        putPart(0, "Score", layout.front(), sharedRests(layout), all, draft);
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
                        " measures; the layout of part " + std::to_string(id) +
                        " needs the score's " + std::to_string(layout.front().measures.size()));
            }
            putPart(id,
                    name.empty() ? "Part " + std::to_string(id) : name,
                    own != partLayouts.end() ? *from : layout.front(),
                    from->measures,
                    stavesOf[k],
                    draft);
        }
    } catch (const sim::DraftError& e) {
        throw ScoreError(score.name() + ": " + e.what());
    }
    draft.adopt();
}

} // namespace musicxml
