// The control interface of simhost.h over the host state.
#include <algorithm>

#include "simhost/internal/host.h"
#include "simhost/internal/region.h"
#include "simhost/simhost.h"
#include "simhost/tags.h"

namespace sim {

bool operator==(const Key& a, const Key& b) {
    return a.tag == b.tag && a.w0 == b.w0 && a.w1 == b.w1 && a.w2 == b.w2;
}

bool isDetailTag(uint32_t tag) { return tag == tags::kMidiExpression; }

bool isPerPartTag(uint32_t tag) {
    return tag == tags::kSystem || tag == tags::kSystemStaff || tag == tags::kFreeze ||
           tag == tags::kPage || tag == tags::kRest;
}

void reset() { host() = Host{}; }

int16_t addDocument() {
    Host& h = host();
    h.doc();
    const int16_t number = static_cast<int16_t>(h.documents.rbegin()->first + 1);
    h.documents[number];
    return number;
}

bool setCurrentDocument(int16_t doc) {
    Host& h = host();
    if (!h.documents.count(doc)) return false;
    h.currentDocument = doc;
    return true;
}

int16_t currentDocument() {
    Host& h = host();
    h.doc();
    return h.currentDocument;
}

void setDocumentPath(const std::string& path) { host().doc().path = path; }

std::optional<uint32_t> documentHostVersion() { return host().doc().hostVersion; }

std::vector<int16_t> documents() {
    Host& h = host();
    h.doc();
    std::vector<int16_t> numbers;
    for (const auto& [number, document] : h.documents) numbers.push_back(number);
    return numbers;
}

void setWindowInfo(const WindowInfo& info) { host().window = info; }

WindowInfo windowInfo() { return host().window; }

std::vector<int32_t> menuCommands() { return host().menuCommands; }

void put(uint32_t tag, uint16_t w0, uint16_t w1, std::vector<uint8_t> bytes) {
    put(tag, w0, w1, 0, std::move(bytes));
}

void put(uint32_t tag, uint16_t w0, uint16_t w1, uint16_t w2, std::vector<uint8_t> bytes) {
    host().doc().storeFor(tag).put(Key{tag, w0, w1, w2}, std::move(bytes));
}

std::optional<std::vector<uint8_t>> get(uint32_t tag, uint16_t w0, uint16_t w1, uint16_t w2) {
    const Bytes* record = host().doc().storeFor(tag).find(Key{tag, w0, w1, w2});
    if (!record) return std::nullopt;
    return *record;
}

bool erase(uint32_t tag, uint16_t w0, uint16_t w1, uint16_t w2) {
    return host().doc().storeFor(tag).erase(Key{tag, w0, w1, w2});
}

std::vector<Key> keys(uint32_t tag) { return host().doc().storeFor(tag).keys(tag); }

void forEachRecord(uint32_t tag,
                   const std::function<void(const Key&, const std::vector<uint8_t>&)>& visit) {
    const RecordStore::Map& records = host().doc().storeFor(tag).records();
    for (auto it = records.lower_bound(Key{tag, 0, 0, 0});
         it != records.end() && it->first.tag == tag;
         ++it)
        visit(it->first, it->second);
}

std::vector<Key> allKeys() {
    Document& d = host().doc();
    std::vector<Key> all;
    for (const RecordStore* store : {&d.parts[d.currentPart].layout, &d.shared}) {
        for (const auto& [key, bytes] : store->records()) all.push_back(key);
    }
    return all;
}

void addPart(int16_t id) {
    auto& parts = host().doc().parts;
    if (parts.count(id)) return;
    parts[id].name = "Part " + std::to_string(id);
}

void setPartName(int16_t id, const std::string& name) {
    auto& parts = host().doc().parts;
    auto it = parts.find(id);
    if (it != parts.end()) it->second.name = name;
}

bool setCurrentPart(int16_t id) {
    Document& d = host().doc();
    if (!d.parts.count(id)) return false;
    d.currentPart = id;
    return true;
}

int16_t currentPart() { return host().doc().currentPart; }

std::vector<int16_t> parts() {
    std::vector<int16_t> ids;
    for (const auto& [id, part] : host().doc().parts) ids.push_back(id);
    return ids;
}

int32_t layoutRequests(int16_t part) {
    const auto& parts = host().doc().parts;
    auto it = parts.find(part);
    return it == parts.end() ? 0 : it->second.layoutRequests;
}

bool operator==(const Region& a, const Region& b) { return regionArgs(a) == regionArgs(b); }

void setSelection(const Region& region) { host().doc().selection = region; }

Region selection() { return host().doc().selection; }

Region wholeDocument() { return wholeDocumentOf(host().doc()); }

std::vector<int16_t> instrumentList(uint16_t list) { return staffList(host().doc(), list); }

void setMeasureDuration(int16_t measure, int32_t units) {
    host().doc().measureDurations[measure] = units;
}

void setFont(int16_t number, const std::string& name) { host().doc().fonts[number] = name; }

std::map<int16_t, std::string> fonts() { return host().doc().fonts; }

void onUpdateLayout(std::function<void(int16_t part)> relayout) {
    host().relayout = std::move(relayout);
}

int32_t liveClipTokens() { return static_cast<int32_t>(host().clips.size()); }

const std::vector<Call>& trace() { return host().trace.calls(); }

void clearTrace() { host().trace.clear(); }

int32_t countCalls(const std::string& fn) { return host().trace.count(fn); }

void setTraceBound(size_t calls) { host().trace.setBound(calls); }

uint64_t callsArrived() { return host().trace.arrived(); }

void keepWrittenRecords(bool on) { host().trace.keepWritten(on); }

const std::vector<uint8_t>* writtenRecord(size_t traceIndex) {
    return host().trace.written(traceIndex);
}

void failCall(const std::string& fn, int32_t nth) {
    if (nth > 0) host().faults[fn].push_back(nth);
}

void failCallAndTheNext(const std::string& fn, int32_t nth) {
    if (nth > 0) host().pairFaults[fn].push_back(nth);
}

void failCallsFrom(const std::string& fn, int32_t nth) {
    if (nth > 0) host().failingFrom[fn] = nth;
}

void clearFaults() {
    host().faults.clear();
    host().failingFrom.clear();
    host().pairFaults.clear();
    host().failNextCall = false;
}

std::vector<std::string> alerts() { return host().alerts; }

int32_t openEdits() { return static_cast<int32_t>(host().edits.size()); }

std::vector<UndoStep> undoSteps() { return host().undoSteps; }

void overrideLoadSize(uint32_t tag, uint32_t size) { host().loadSizeOverride[tag] = size; }

void scriptSizeQueries(uint32_t tag, std::vector<uint32_t> answers) {
    host().sizeQueryScript[tag] = std::move(answers);
}

void scriptNextPartIDs(std::vector<int16_t> answers, bool forever) {
    host().partWalk = WalkScript{std::move(answers), 0, forever};
}

void scriptNextDocuments(std::vector<int16_t> answers, bool forever) {
    host().documentWalk = WalkScript{std::move(answers), 0, forever};
}

void stallNextEData(uint32_t tag) { host().stalledNext.insert(tag); }

void clearHooks() {
    Host& h = host();
    h.loadSizeOverride.clear();
    h.sizeQueryScript.clear();
    h.stalledNext.clear();
    h.partWalk = WalkScript{};
    h.documentWalk = WalkScript{};
    h.maxLayers = kHostLayers;
}

} // namespace sim
