// A document made record by record and then handed to the host whole, for a
// program that makes one from something else (MusicXML import): it names the
// fields of each record as a document file does, and the host lays them out
// in the record's bytes, so no document-file tree is built only to be read.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "simhost/control/simapi.h"

namespace sim {

struct Document;

// A draft the host refuses: the record and field, and the problem, in the
// words a document file's reader uses ("SOSS 3.0: indent: 40000 is out of
// range (-32768 to 32767)").
class DraftError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One named field of a record, as a document file names it (docs/document-format.md):
// a number for a numbered or flag field, `text` for a text field.
struct DraftField {
    const char* name;
    int64_t number = 0;
    const std::string* text = nullptr;
};

class SIM_API DocumentDraft {
public:
    // Part 0, the score, only; no records.
    DocumentDraft();
    ~DocumentDraft();
    DocumentDraft(const DocumentDraft&) = delete;
    DocumentDraft& operator=(const DocumentDraft&) = delete;

    // Adds linked part `id` (or renames one there is).
    void addPart(int16_t id, const std::string& name);
    void setMeasureDuration(int16_t measure, int32_t units);
    // Creates or replaces the record of `tag` at (w0, w1) made from named
    // fields, in part `part` for the tags each part keeps for itself (the
    // shared store otherwise). The tag is one a document file shows with named
    // fields (number regions in their current layout); every byte no field
    // names is taken from `unnamed` (the record's size) or zero. Throws
    // DraftError for another tag, an unknown field, a value out of range, or
    // a part that has not been added.
    void putFields(int16_t part,
                   uint32_t tag,
                   uint16_t w0,
                   uint16_t w1,
                   std::initializer_list<DraftField> fields,
                   const std::vector<uint8_t>& unnamed = {});
    // A raw text record of the shared store from its characters in UTF-8
    // (U+0001 to U+00FF); throws DraftError for others.
    void putText(uint32_t tag, uint16_t number, const std::string& chars);
    // A record of the shared store as its bytes.
    void putBytes(uint32_t tag, uint16_t w0, uint16_t w1, std::vector<uint8_t> bytes);

    // The draft becomes the current document (path "", part 0 current), as a
    // document file read into it would; the draft is empty after.
    void adopt();

private:
    std::unique_ptr<Document> doc_;
};

} // namespace sim
