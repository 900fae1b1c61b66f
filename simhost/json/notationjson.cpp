#include "simhost/json/notationjson.h"

#include <iterator>

#include "abi/lebytes.h"
#include "simhost/tags.h"

namespace sim {

namespace {

using namespace tags;

// A definition is its fixed part, a description, the description's zero and
// one spare zero byte: the shape the framework writes.
constexpr uint32_t kFixedPart = 34;

const char* const kFamilyNames[] = {"otDC", "otdc", "otIO", "otio"};
const uint32_t kFamilies[] = {fxtag('o', 't', 'D', 'C'),
                              fxtag('o', 't', 'd', 'c'),
                              fxtag('o', 't', 'I', 'O'),
                              fxtag('o', 't', 'i', 'o')};
constexpr uint32_t kStaffListRecord = 2;

bool ordinary(uint16_t word) { return word <= kLastOrdinaryItem; }

const Json* optionalArray(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (!it->is_array()) fail(std::string("/") + key, "expected an array");
    return &*it;
}

uint16_t ordinaryNumber(const Json& object, const char* key, const std::string& at) {
    return readField<uint16_t>(object, key, at, 0, kLastOrdinaryItem);
}

// ---- definitions -----------------------------------------------------------

// Printable ASCII only, so the description reads the same in any editor.
bool printable(uint8_t c) { return c >= 0x20 && c <= 0x7E; }

Json writeDefinitions(const RecordStore& store, std::set<Key, KeyOrder>& raw) {
    Json entries = Json::array();
    for (const Key& k : store.keys(kTextExpressionDef)) {
        if (k.w1 != 0 || !ordinary(k.w0)) continue;
        const Bytes& bytes = *store.find(k);
        if (bytes.size() < kFixedPart + 2 || bytes[bytes.size() - 1] != 0 ||
            bytes[bytes.size() - 2] != 0)
            continue;
        std::string description;
        bool readable = true;
        for (size_t i = kFixedPart; i + 2 < bytes.size(); ++i) {
            readable = readable && printable(bytes[i]);
            description += static_cast<char>(bytes[i]);
        }
        Json entry{{"definition", k.w0}};
        if (!readable || !writeFields(entry,
                                      kTextExpressionDefLayout,
                                      Bytes(bytes.begin(), bytes.begin() + kFixedPart)))
            continue;
        entry["description"] = description;
        entries.push_back(entry);
        raw.erase(k);
    }
    return entries;
}

void readDefinitions(const Json& document, std::vector<SectionRecord>& out) {
    const Json* entries = optionalArray(document, "expressionDefs");
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i) {
        const Json& e = (*entries)[i];
        const std::string at = "/expressionDefs/" + std::to_string(i);
        allowOnly(e, at, {"definition", "description", "bytes"}, &kTextExpressionDefLayout);
        const uint16_t item = ordinaryNumber(e, "definition", at);
        Bytes bytes = readFields(e, at, kTextExpressionDefLayout);
        if (auto d = e.find("description"); d != e.end()) {
            if (!d->is_string()) fail(at + "/description", "expected a text");
            for (char c : d->get<std::string>()) {
                if (!printable(static_cast<uint8_t>(c)))
                    fail(at + "/description",
                         "only printable ASCII characters are written here; give other "
                         "descriptions as a raw record");
                bytes.push_back(static_cast<uint8_t>(c));
            }
        }
        bytes.push_back(0);
        bytes.push_back(0);
        out.push_back({Key{kTextExpressionDef, item, 0, 0}, std::move(bytes), at});
    }
}

// ---- assignments -------------------------------------------------------------

// Assignments come grouped by measure, in incidence order; an incidence is
// written only where it is not the entry's place in the list.
Json writeAssignments(const RecordStore& store, std::set<Key, KeyOrder>& raw) {
    Json measures = Json::array();
    for (const Key& k : store.keys(kExpression)) {
        if (!ordinary(k.w0) || !ordinary(k.w1)) continue;
        Json fields = Json::object();
        if (!writeFields(fields, kExpressionLayout, *store.find(k))) continue;
        if (measures.empty() || measures.back()["measure"] != k.w0)
            measures.push_back(Json{{"measure", k.w0}, {"assignments", Json::array()}});
        Json& list = measures.back()["assignments"];
        Json entry = Json::object();
        if (k.w1 != list.size()) entry["inci"] = k.w1;
        for (auto& [key, value] : fields.items()) entry[key] = value;
        list.push_back(entry);
        raw.erase(k);
    }
    return measures;
}

void readAssignments(const Json& document, std::vector<SectionRecord>& out) {
    const Json* measures = optionalArray(document, "expressions");
    if (!measures) return;
    for (size_t i = 0; i < measures->size(); ++i) {
        const Json& m = (*measures)[i];
        const std::string at = "/expressions/" + std::to_string(i);
        allowOnly(m, at, {"measure", "assignments"});
        const uint16_t measure = ordinaryNumber(m, "measure", at);
        const Json& list = requireArray(m, "assignments", at);
        for (size_t j = 0; j < list.size(); ++j) {
            const std::string here = at + "/assignments/" + std::to_string(j);
            allowOnly(list[j], here, {"inci", "bytes"}, &kExpressionLayout);
            const auto inci = static_cast<uint16_t>(
                readMember(list[j], "inci", here, 0, kLastOrdinaryItem, static_cast<int64_t>(j)));
            out.push_back({Key{kExpression, measure, inci, 0},
                           readFields(list[j], here, kExpressionLayout),
                           here});
        }
    }
}

// ---- staff lists ---------------------------------------------------------------

// A list is readable when its staves are incidences 0, 1, 2, ... of 2-byte
// records; its staves are then just their numbers.
Json writeStaffLists(const RecordStore& store, std::set<Key, KeyOrder>& raw) {
    Json lists = Json::array();
    for (size_t f = 0; f < std::size(kFamilies); ++f) {
        const std::vector<Key> keys = store.keys(kFamilies[f]);
        for (size_t first = 0; first < keys.size();) {
            size_t end = first;
            while (end < keys.size() && keys[end].w0 == keys[first].w0) ++end;
            bool readable = ordinary(keys[first].w0);
            Json staves = Json::array();
            for (size_t i = first; i < end && readable; ++i) {
                const Bytes& bytes = *store.find(keys[i]);
                readable = keys[i].w1 == i - first && bytes.size() == kStaffListRecord;
                if (readable) staves.push_back(le::i16(bytes.data(), 0));
            }
            if (readable) {
                lists.push_back(Json{
                    {"family", kFamilyNames[f]}, {"list", keys[first].w0}, {"staves", staves}});
                for (size_t i = first; i < end; ++i) raw.erase(keys[i]);
            }
            first = end;
        }
    }
    return lists;
}

void readStaffLists(const Json& document, std::vector<SectionRecord>& out) {
    const Json* lists = optionalArray(document, "expressionStaffLists");
    if (!lists) return;
    for (size_t i = 0; i < lists->size(); ++i) {
        const Json& l = (*lists)[i];
        const std::string at = "/expressionStaffLists/" + std::to_string(i);
        allowOnly(l, at, {"family", "list", "staves"});
        const Json& family = requireMember(l, "family", at);
        uint32_t tag = 0;
        for (size_t f = 0; f < std::size(kFamilies); ++f)
            if (family == kFamilyNames[f]) tag = kFamilies[f];
        if (!tag) fail(at + "/family", "expected \"otDC\", \"otdc\", \"otIO\" or \"otio\"");
        const uint16_t list = ordinaryNumber(l, "list", at);
        const Json& staves = requireArray(l, "staves", at);
        for (size_t j = 0; j < staves.size(); ++j) {
            Bytes bytes(kStaffListRecord, 0);
            le::put16(bytes.data(),
                      0,
                      static_cast<uint16_t>(readNumber(
                          staves[j], at + "/staves/" + std::to_string(j), -32768, 32767)));
            out.push_back({Key{tag, list, static_cast<uint16_t>(j), 0},
                           std::move(bytes),
                           at + "/staves/" + std::to_string(j)});
        }
    }
}

// ---- MIDI expressions ----------------------------------------------------------

constexpr uint32_t kMidiRecord = 10;

Json writeMidi(const RecordStore& store, std::set<Key, KeyOrder>& raw) {
    Json entries = Json::array();
    for (const Key& k : store.keys(kMidiExpression)) {
        const Bytes& bytes = *store.find(k);
        if (!ordinary(k.w0) || !ordinary(k.w1) || !ordinary(k.w2) || bytes.size() != kMidiRecord)
            continue;
        entries.push_back(Json{{"staff", k.w0},
                               {"measure", k.w1},
                               {"inci", k.w2},
                               {"bytes", hexText(bytes, nullptr)}});
        raw.erase(k);
    }
    return entries;
}

void readMidi(const Json& document, std::vector<SectionRecord>& out) {
    const Json* entries = optionalArray(document, "midiExpressions");
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i) {
        const Json& e = (*entries)[i];
        const std::string at = "/midiExpressions/" + std::to_string(i);
        allowOnly(e, at, {"staff", "measure", "inci", "bytes"});
        Bytes bytes = readHex(requireMember(e, "bytes", at), at + "/bytes", nullptr);
        if (bytes.size() != kMidiRecord)
            fail(at + "/bytes",
                 std::to_string(bytes.size()) + " bytes where a MIDI expression has " +
                     std::to_string(kMidiRecord));
        out.push_back(
            {Key{kMidiExpression,
                 ordinaryNumber(e, "staff", at),
                 ordinaryNumber(e, "measure", at),
                 static_cast<uint16_t>(readMember(e, "inci", at, 0, kLastOrdinaryItem, 0))},
             std::move(bytes),
             at});
    }
}

void addIfAny(Json& object, const char* key, Json value) {
    if (!value.empty()) object[key] = std::move(value);
}

} // namespace

void writeNotationSections(Json& out, const RecordStore& store, std::set<Key, KeyOrder>& raw) {
    addIfAny(out, "expressionDefs", writeDefinitions(store, raw));
    addIfAny(out, "expressions", writeAssignments(store, raw));
    addIfAny(out, "expressionStaffLists", writeStaffLists(store, raw));
    addIfAny(out, "midiExpressions", writeMidi(store, raw));
}

std::vector<SectionRecord> readNotationSections(const Json& document) {
    std::vector<SectionRecord> records;
    readDefinitions(document, records);
    readAssignments(document, records);
    readStaffLists(document, records);
    readMidi(document, records);
    return records;
}

} // namespace sim
