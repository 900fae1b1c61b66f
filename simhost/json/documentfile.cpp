#include "simhost/json/documentfile.h"

#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "simhost/json/entryjson.h"
#include "abi/lebytes.h"
#include "simhost/json/rawtextjson.h"
#include "simhost/json/notationjson.h"
#include "simhost/internal/region.h"
#include "simhost/tags.h"

namespace sim {

namespace {

constexpr const char* kFormatName = "kx-document";
constexpr int kFormatVersion = 1;

using namespace tags;
constexpr uint32_t kPrefsSize = 12;

// A section of item records shown with named fields: which tag, under which name
// the item number appears, and the layout(s).
struct Section {
    const char* name;
    uint32_t tag;
    const char* item;
    const Layout* layout;
    const Layout* legacy; // a second layout told apart by "layout": "legacy"
};

const Section kDocumentSections[] = {
    {"measures", kMeasure, "measure", &kMeasureLayout, nullptr},
    {"staves", kStaff, "staff", &kStaffLayout, nullptr},
    {"numberRegions", kNumberRegion, "region", &kNumberRegionLayout, &kLegacyNumberRegionLayout},
    {"textBlocks", kTextBlock, "block", &kTextBlockLayout, nullptr},
    {"categories", kCategory, "category", &kCategoryLayout, nullptr},
    {"articulationDefs", kArticulationDef, "articulation", &kArticulationDefLayout, nullptr},
};

// The raw texts, one section per kind, each entry a number and the characters.
struct TextSection {
    const char* name;
    uint32_t tag;
};

const TextSection kTextSections[] = {
    {"blockTexts", kBlockText},
    {"expressionTexts", kExpressionText},
};

const Section kPartSections[] = {
    {"systems", kSystem, "system", &kSystemLayout, nullptr},
    {"freezes", kFreeze, "measure", &kFreezeLayout, nullptr},
    {"rests", kRest, "measure", &kRestLayout, nullptr},
    {"pages", kPage, "page", &kPageLayout, nullptr},
};

bool isPreference(uint32_t tag) { return (tag & 0xFFFF0000) == kPrefsHigh && !isPerPartTag(tag); }

// Items and incidences are unsigned words; the reserved high ones read better signed.
int32_t shown(uint16_t word) {
    return word > kLastOrdinaryItem ? static_cast<int16_t>(word) : word;
}
uint16_t wordFrom(const Json& object, const char* key, const std::string& at, int64_t fallback) {
    return static_cast<uint16_t>(readMember(object, key, at, -32768, 65535, fallback));
}

// ---- writing ------------------------------------------------------------

// Typed entries for the records of a section; the rest stay in `raw`.
Json writeSection(const Section& s, const RecordStore& store, std::set<Key, KeyOrder>& raw) {
    Json entries = Json::array();
    for (const Key& k : store.keys(s.tag)) {
        if (k.w1 != 0 || k.w0 > kLastOrdinaryItem) continue;
        const Bytes& bytes = *store.find(k);
        Json entry{{s.item, k.w0}};
        if (s.legacy && bytes.size() == s.legacy->size) {
            entry["layout"] = "legacy";
            if (!writeFields(entry, *s.legacy, bytes)) continue;
        } else {
            if (s.legacy) entry["layout"] = "current";
            if (!writeFields(entry, *s.layout, bytes)) continue;
        }
        entries.push_back(std::move(entry));
        raw.erase(k);
    }
    return entries;
}

Json writeTexts(const TextSection& s, const RecordStore& store, std::set<Key, KeyOrder>& raw) {
    Json entries = Json::array();
    for (const Key& k : store.keys(s.tag)) {
        if (k.w1 != 0 || k.w0 > kLastOrdinaryItem) continue;
        const std::optional<std::string> chars = rawTextChars(*store.find(k));
        if (!chars) continue;
        entries.push_back(Json{{"text", k.w0}, {"chars", *chars}});
        raw.erase(k);
    }
    return entries;
}

Json writeStaffLists(const RecordStore& store, std::set<Key, KeyOrder>& raw) {
    Json lists = Json::array();
    Json* current = nullptr;
    uint16_t list = 0;
    for (const Key& k : store.keys(kSystemStaff)) {
        if (k.w0 > kLastOrdinaryItem || k.w1 > kLastOrdinaryItem) continue;
        Json staff = Json::object();
        if (!writeFields(staff, kSystemStaffLayout, *store.find(k))) continue;
        if (!current || k.w0 != list) {
            lists.push_back(Json{{"list", k.w0}, {"staves", Json::array()}});
            current = &lists.back();
            list = k.w0;
        }
        Json& staves = (*current)["staves"];
        if (k.w1 != staves.size()) {
            Json numbered{{"inci", k.w1}};
            for (auto& [key, value] : staff.items()) numbered[key] = value;
            staff = std::move(numbered);
        }
        staves.push_back(std::move(staff));
        raw.erase(k);
    }
    return lists;
}

void addIfAny(Json& object, const char* key, Json value) {
    if (!value.empty()) object[key] = std::move(value);
}

Json rawEntry(const Key& k, const Bytes& bytes, const int16_t* part) {
    Json entry{{"tag", tagText(k.tag)}, {"item", shown(k.w0)}};
    if (isDetailTag(k.tag)) {
        entry["second"] = shown(k.w1);
        entry["inci"] = shown(k.w2);
    } else {
        entry["inci"] = shown(k.w1);
    }
    if (part) entry["part"] = *part;
    entry["bytes"] = hexText(bytes, nullptr);
    return entry;
}

Json regionJson(const Region& r) {
    return Json{{"startList", r.startList},
                {"startSlot", r.startSlot},
                {"startMeasure", r.startMeasure},
                {"startPos", r.startPos},
                {"endList", r.endList},
                {"endSlot", r.endSlot},
                {"endMeasure", r.endMeasure},
                {"endPos", r.endPos}};
}

// ---- reading ------------------------------------------------------------

// Remembers where each record came from, so a second one at the same address
// can be named together with the first.
class Placed {
public:
    void add(RecordStore& store, const Key& key, Bytes bytes, const std::string& at) {
        auto [it, fresh] = where_.emplace(std::make_pair(&store, normalized(key)), at);
        if (!fresh) fail(at, "the same record as " + it->second);
        store.put(key, std::move(bytes));
    }

private:
    struct Order {
        bool operator()(const std::pair<RecordStore*, Key>& a,
                        const std::pair<RecordStore*, Key>& b) const {
            if (a.first != b.first) return a.first < b.first;
            return KeyOrder{}(a.second, b.second);
        }
    };
    std::map<std::pair<RecordStore*, Key>, std::string, Order> where_;
};

const Json* optionalArray(const Json& object, const char* key, const std::string& at) {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (!it->is_array()) fail(at + "/" + key, "expected an array");
    return &*it;
}

void readSection(const Section& s,
                 const Json& object,
                 const std::string& at,
                 RecordStore& store,
                 Placed& placed) {
    const Json* entries = optionalArray(object, s.name, at);
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i) {
        const Json& e = (*entries)[i];
        const std::string here = at + "/" + s.name + "/" + std::to_string(i);
        if (!e.is_object()) fail(here, "expected an object");
        const Layout* layout = s.layout;
        if (s.legacy) {
            auto kind = e.find("layout");
            if (kind != e.end() && *kind == "legacy") {
                layout = s.legacy;
            } else if (kind != e.end() && *kind != "current") {
                fail(here + "/layout", "expected \"current\" or \"legacy\"");
            }
            allowOnly(e, here, {s.item, "layout", "bytes"}, layout);
        } else {
            allowOnly(e, here, {s.item, "bytes"}, layout);
        }
        const auto item = readField<uint16_t>(e, s.item, here, 0, kLastOrdinaryItem);
        placed.add(store, Key{s.tag, item, 0, 0}, readFields(e, here, *layout), here);
    }
}

void readTexts(const TextSection& s, const Json& object, RecordStore& store, Placed& placed) {
    const Json* entries = optionalArray(object, s.name, "");
    if (!entries) return;
    for (size_t i = 0; i < entries->size(); ++i) {
        const Json& e = (*entries)[i];
        const std::string here = std::string("/") + s.name + "/" + std::to_string(i);
        allowOnly(e, here, {"text", "chars"});
        const auto item = readField<uint16_t>(e, "text", here, 0, kLastOrdinaryItem);
        placed.add(store,
                   Key{s.tag, item, 0, 0},
                   rawTextRecord(requireMember(e, "chars", here), here + "/chars"),
                   here);
    }
}

void readStaffLists(const Json& part, const std::string& at, RecordStore& store, Placed& placed) {
    const Json* lists = optionalArray(part, "staffLists", at);
    if (!lists) return;
    for (size_t i = 0; i < lists->size(); ++i) {
        const std::string here = at + "/staffLists/" + std::to_string(i);
        const Json& l = (*lists)[i];
        allowOnly(l, here, {"list", "staves"});
        const auto list = readField<uint16_t>(l, "list", here, 0, kLastOrdinaryItem);
        const Json& staves = requireArray(l, "staves", here);
        for (size_t j = 0; j < staves.size(); ++j) {
            const std::string staffAt = here + "/staves/" + std::to_string(j);
            allowOnly(staves[j], staffAt, {"inci", "bytes"}, &kSystemStaffLayout);
            const auto inci = static_cast<uint16_t>(readMember(
                staves[j], "inci", staffAt, 0, kLastOrdinaryItem, static_cast<int64_t>(j)));
            placed.add(store,
                       Key{kSystemStaff, list, inci, 0},
                       readFields(staves[j], staffAt, kSystemStaffLayout),
                       staffAt);
        }
    }
}

Region readRegionJson(const Json& r, const std::string& at) {
    allowOnly(r,
              at,
              {"startList",
               "startSlot",
               "startMeasure",
               "startPos",
               "endList",
               "endSlot",
               "endMeasure",
               "endPos"});
    const auto w = [&](const char* key) {
        return static_cast<int16_t>(readMember(r, key, at, -32768, 32767, 0));
    };
    const auto d = [&](const char* key) {
        return static_cast<int32_t>(readMember(r, key, at, INT32_MIN, INT32_MAX, 0));
    };
    return Region{w("startList"),
                  w("startSlot"),
                  w("startMeasure"),
                  d("startPos"),
                  w("endList"),
                  w("endSlot"),
                  w("endMeasure"),
                  d("endPos")};
}

void readParts(const Json& json, Document& doc, Placed& placed) {
    doc.parts.clear();
    if (const Json* parts = optionalArray(json, "parts", "")) {
        for (size_t i = 0; i < parts->size(); ++i) {
            const std::string at = "/parts/" + std::to_string(i);
            const Json& p = (*parts)[i];
            allowOnly(p, at, {"id", "name", "systems", "staffLists", "freezes", "rests", "pages"});
            // Parts are walked upwards from the score, so a part below 0 is one
            // no walk reaches; -1 besides means "no part" to a plug-in.
            const auto id = readField<int16_t>(p, "id", at, 0);
            if (doc.parts.count(id))
                fail(at + "/id", "part " + std::to_string(id) + " is given twice");
            Part& part = doc.parts[id];
            part.name = id == 0 ? "Score" : "Part " + std::to_string(id);
            if (auto name = p.find("name"); name != p.end()) {
                if (!name->is_string()) fail(at + "/name", "expected a text");
                part.name = name->get<std::string>();
            }
            for (const Section& s : kPartSections) readSection(s, p, at, part.layout, placed);
            readStaffLists(p, at, part.layout, placed);
        }
    }
    if (!doc.parts.count(0)) doc.parts[0].name = "Score";
}

void readPreferences(const Json& json, Document& doc, Placed& placed) {
    const Json* prefs = optionalArray(json, "preferences", "");
    if (!prefs) return;
    for (size_t i = 0; i < prefs->size(); ++i) {
        const std::string at = "/preferences/" + std::to_string(i);
        const Json& p = (*prefs)[i];
        allowOnly(p, at, {"tag", "item", "inci", "words"});
        const uint32_t tag = readTag(requireMember(p, "tag", at), at + "/tag");
        if (!isPreference(tag)) fail(at + "/tag", "a preference record's tag begins with \"ot\"");
        const Json& words = requireArray(p, "words", at);
        if (words.size() != kPrefsSize / 2) fail(at + "/words", "expected six words");
        Bytes bytes(kPrefsSize, 0);
        for (size_t w = 0; w < words.size(); ++w)
            le::put16(bytes.data(),
                      static_cast<uint32_t>(2 * w),
                      static_cast<uint16_t>(
                          readNumber(words[w], at + "/words/" + std::to_string(w), -32768, 65535)));
        placed.add(doc.shared,
                   Key{tag, wordFrom(p, "item", at, -2), wordFrom(p, "inci", at, 0), 0},
                   bytes,
                   at);
    }
}

void readRecords(const Json& json, Document& doc, Placed& placed) {
    const Json* records = optionalArray(json, "records", "");
    if (!records) return;
    for (size_t i = 0; i < records->size(); ++i) {
        const std::string at = "/records/" + std::to_string(i);
        const Json& r = (*records)[i];
        const uint32_t tag = readTag(requireMember(r, "tag", at), at + "/tag");
        Key key{tag, wordFrom(r, "item", at, 0), 0, 0};
        if (isDetailTag(tag)) {
            allowOnly(r, at, {"tag", "item", "second", "inci", "bytes"});
            key.w1 = wordFrom(r, "second", at, 0);
            key.w2 = wordFrom(r, "inci", at, 0);
        } else {
            allowOnly(r, at, {"tag", "item", "inci", "part", "bytes"});
            key.w1 = wordFrom(r, "inci", at, 0);
        }
        RecordStore* store = &doc.shared;
        auto part = r.find("part");
        if (isPerPartTag(tag)) {
            if (part == r.end())
                fail(at, "\"part\" is missing: each part has its own " + tagText(tag));
            const auto id = static_cast<int16_t>(readNumber(*part, at + "/part", -32768, 32767));
            auto it = doc.parts.find(id);
            if (it == doc.parts.end())
                fail(at + "/part", "no part " + std::to_string(id) + " in \"parts\"");
            store = &it->second.layout;
        } else if (part != r.end()) {
            fail(at + "/part",
                 tagText(tag) + " records are shared by all parts; leave \"part\" out");
        }
        placed.add(*store, key, readHex(requireMember(r, "bytes", at), at + "/bytes", nullptr), at);
    }
}

} // namespace

const Layout* readableLayout(uint32_t tag) {
    for (const Section& s : kDocumentSections)
        if (s.tag == tag) return s.layout;
    for (const Section& s : kPartSections)
        if (s.tag == tag) return s.layout;
    return tag == kSystemStaff ? &kSystemStaffLayout : nullptr;
}

Json documentJson(const Document& doc) {
    Json out{{"format", kFormatName}, {"version", kFormatVersion}};
    if (doc.hostVersion) {
        char version[16];
        std::snprintf(version, sizeof version, "0x%08X", *doc.hostVersion);
        out["hostVersion"] = version;
    }
    Json fonts = Json::array();
    for (const auto& [number, name] : doc.fonts)
        fonts.push_back(Json{{"number", number}, {"name", name}});
    addIfAny(out, "fonts", std::move(fonts));
    if (!isEmpty(doc.selection)) out["selection"] = regionJson(doc.selection);
    Json durations = Json::array();
    for (const auto& [measure, units] : doc.measureDurations)
        durations.push_back(Json{{"measure", measure}, {"units", units}});
    addIfAny(out, "durations", std::move(durations));

    std::set<Key, KeyOrder> shared;
    for (const auto& [key, bytes] : doc.shared.records()) shared.insert(key);
    for (const Section& s : kDocumentSections)
        addIfAny(out, s.name, writeSection(s, doc.shared, shared));
    writeEntries(doc, out);
    for (const TextSection& s : kTextSections)
        addIfAny(out, s.name, writeTexts(s, doc.shared, shared));
    writeNotationSections(out, doc.shared, shared);
    Json prefs = Json::array();
    for (const auto& [key, bytes] : doc.shared.records()) {
        if (!isPreference(key.tag) || bytes.size() != kPrefsSize) continue;
        Json words = Json::array();
        for (uint32_t w = 0; w < kPrefsSize; w += 2) words.push_back(le::u16(bytes.data(), w));
        prefs.push_back(Json{{"tag", tagText(key.tag)},
                             {"item", shown(key.w0)},
                             {"inci", shown(key.w1)},
                             {"words", words}});
        shared.erase(key);
    }
    addIfAny(out, "preferences", std::move(prefs));

    Json parts = Json::array();
    Json records = Json::array();
    for (const auto& [id, part] : doc.parts) {
        std::set<Key, KeyOrder> own;
        for (const auto& [key, bytes] : part.layout.records()) own.insert(key);
        Json p{{"id", id}, {"name", part.name}};
        for (const Section& s : kPartSections)
            addIfAny(p, s.name, writeSection(s, part.layout, own));
        addIfAny(p, "staffLists", writeStaffLists(part.layout, own));
        parts.push_back(std::move(p));
        for (const Key& k : own) records.push_back(rawEntry(k, *part.layout.find(k), &id));
    }
    out["parts"] = std::move(parts);
    for (const Key& k : shared) records.push_back(rawEntry(k, *doc.shared.find(k), nullptr));
    addIfAny(out, "records", std::move(records));
    return out;
}

Document documentFrom(const Json& json) {
    allowOnly(json,
              "",
              {"format",
               "version",
               "hostVersion",
               "fonts",
               "selection",
               "durations",
               "measures",
               "staves",
               "numberRegions",
               "layers",
               "hiddenLayers",
               "textBlocks",
               "blockTexts",
               "expressionTexts",
               "categories",
               "articulationDefs",
               "expressionDefs",
               "expressions",
               "expressionStaffLists",
               "midiExpressions",
               "preferences",
               "parts",
               "records"});
    if (requireMember(json, "format", "") != kFormatName)
        fail("/format", std::string("expected \"") + kFormatName + "\"");
    if (readField<int32_t>(json, "version", "", 0) != kFormatVersion)
        fail("/version", "this host reads version " + std::to_string(kFormatVersion));

    Document doc;
    Placed placed;
    if (auto version = json.find("hostVersion"); version != json.end())
        doc.hostVersion =
            static_cast<uint32_t>(readNumber(*version, "/hostVersion", 0, UINT32_MAX));
    if (const Json* fonts = optionalArray(json, "fonts", "")) {
        for (size_t i = 0; i < fonts->size(); ++i) {
            const std::string at = "/fonts/" + std::to_string(i);
            const Json& f = (*fonts)[i];
            allowOnly(f, at, {"number", "name"});
            const auto number = readField<int16_t>(f, "number", at);
            const Json& name = requireMember(f, "name", at);
            if (!name.is_string()) fail(at + "/name", "expected a text");
            if (!doc.fonts.emplace(number, name.get<std::string>()).second)
                fail(at + "/number", "font " + std::to_string(number) + " is given twice");
        }
    }
    if (auto sel = json.find("selection"); sel != json.end())
        doc.selection = readRegionJson(*sel, "/selection");
    if (const Json* durations = optionalArray(json, "durations", "")) {
        for (size_t i = 0; i < durations->size(); ++i) {
            const std::string at = "/durations/" + std::to_string(i);
            const Json& d = (*durations)[i];
            allowOnly(d, at, {"measure", "units"});
            const auto measure = readField<int16_t>(d, "measure", at, 1);
            const auto units = readField<int32_t>(d, "units", at, 0);
            if (!doc.measureDurations.emplace(measure, units).second)
                fail(at + "/measure", "measure " + std::to_string(measure) + " is given twice");
        }
    }
    for (const Section& s : kDocumentSections) readSection(s, json, "", doc.shared, placed);
    readEntries(json, doc);
    for (const TextSection& s : kTextSections) readTexts(s, json, doc.shared, placed);
    for (SectionRecord& r : readNotationSections(json))
        placed.add(doc.shared, r.key, std::move(r.bytes), r.at);
    readPreferences(json, doc, placed);
    readParts(json, doc, placed);
    readRecords(json, doc, placed);
    return doc;
}

} // namespace sim
