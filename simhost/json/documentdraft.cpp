#include "simhost/control/documentdraft.h"

#include <cstring>
#include <utility>

#include "simhost/json/documentfile.h"
#include "simhost/json/rawtextjson.h"

namespace sim {

namespace {

std::string recordName(uint32_t tag, uint16_t w0, uint16_t w1) {
    return tagText(tag) + " " + std::to_string(w0) + "." + std::to_string(w1);
}

// Fields are mostly given in the layout's order, so each search starts after
// the field found before.
const Field* fieldNamed(const Layout& layout, const char* name, size_t& next) {
    const size_t count = layout.fields.size();
    for (size_t k = 0; k < count; ++k) {
        const size_t i = (next + k) % count;
        if (std::strcmp(layout.fields[i].name, name) != 0) continue;
        next = i + 1;
        return &layout.fields[i];
    }
    return nullptr;
}

// The place a refusal names is the record and field, put together only for
// a refusal.
const std::string kNoPlace;

} // namespace

DocumentDraft::DocumentDraft() : doc_(std::make_unique<Document>()) {}
DocumentDraft::~DocumentDraft() = default;

void DocumentDraft::addPart(int16_t id, const std::string& name) { doc_->parts[id].name = name; }

void DocumentDraft::setMeasureDuration(int16_t measure, int32_t units) {
    doc_->measureDurations[measure] = units;
}

void DocumentDraft::putFields(int16_t part,
                              uint32_t tag,
                              uint16_t w0,
                              uint16_t w1,
                              std::initializer_list<DraftField> fields,
                              const std::vector<uint8_t>& unnamed) {
    const Layout* layout = readableLayout(tag);
    if (!layout) throw DraftError(recordName(tag, w0, w1) + ": a record without named fields");
    RecordStore* store = &doc_->shared;
    if (isPerPartTag(tag)) {
        auto it = doc_->parts.find(part);
        if (it == doc_->parts.end())
            throw DraftError(recordName(tag, w0, w1) + ": no part " + std::to_string(part));
        store = &it->second.layout;
    }
    if (!unnamed.empty() && unnamed.size() != layout->size)
        throw DraftError(recordName(tag, w0, w1) + ": " + std::to_string(unnamed.size()) +
                         " bytes where this record has " + std::to_string(layout->size));
    Bytes bytes = unnamed.empty() ? Bytes(layout->size, 0) : unnamed;
    // The named bytes are the fields' alone, as a document file's ".." says.
    for (const Field& f : layout->fields)
        std::memset(bytes.data() + f.offset, 0, fieldWidth(f.kind));
    const char* field = nullptr;
    try {
        size_t next = 0;
        for (const DraftField& given : fields) {
            field = given.name;
            const Field* f = fieldNamed(*layout, given.name, next);
            if (!f) fail(kNoPlace, "unknown member");
            if (given.text) {
                sim::putText(*f, *given.text, kNoPlace, bytes);
            } else {
                putNumber(*f, given.number, kNoPlace, f->bias, bytes);
            }
        }
    } catch (const FormatError& e) {
        throw DraftError(recordName(tag, w0, w1) + ": " + field + ": " + e.problem);
    }
    store->put(Key{tag, w0, w1, 0}, std::move(bytes));
}

void DocumentDraft::putText(uint32_t tag, uint16_t number, const std::string& chars) {
    try {
        doc_->shared.put(Key{tag, number, 0, 0}, rawTextRecord(chars, "chars"));
    } catch (const FormatError& e) {
        throw DraftError(recordName(tag, number, 0) + ": " + e.where + ": " + e.problem);
    }
}

void DocumentDraft::putBytes(uint32_t tag, uint16_t w0, uint16_t w1, std::vector<uint8_t> bytes) {
    doc_->shared.put(Key{tag, w0, w1, 0}, std::move(bytes));
}

void DocumentDraft::adopt() {
    host().doc() = std::move(*doc_);
    *doc_ = Document{};
}

} // namespace sim
