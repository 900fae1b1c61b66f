// Control interface of the substitute host, for tests and the command-line host.
//
// The host side of the plug-in contract lives in the FX_ exports; this header is
// how a test sets up the documents behind them and reads back what the plug-in
// did. Everything works on one process-wide host; nothing here is thread safe,
// because the plug-in calls its host on one thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#if defined(_WIN32)
#define SIM_API
#else
#define SIM_API __attribute__((visibility("default")))
#endif

namespace sim {

// ---- documents ------------------------------------------------------------

// Back to a fresh host: one open document (number 1, current) holding only the
// score (part 0, current) and an empty store; trace, faults, hooks, alerts cleared.
SIM_API void reset();

// Opens a new empty document and returns its number (one above the highest open).
// The current document does not change.
SIM_API int16_t addDocument();
// Makes an open document current; false (and nothing changes) when it is not open.
SIM_API bool setCurrentDocument(int16_t doc);
SIM_API int16_t currentDocument();
// The path FX_GetDocumentPath reports for the current document ("" by default).
SIM_API void setDocumentPath(const std::string& path);

// ---- records --------------------------------------------------------------

// A record address: the tag and the first three words of the addressing block.
// Item records use w0 = item, w1 = incidence and keep w2 at 0; detail records
// ('dtME') use w0 = first item, w1 = second item, w2 = incidence.
struct Key {
    uint32_t tag;
    uint16_t w0, w1, w2;
};
SIM_API bool operator==(const Key& a, const Key& b);

// True for tags addressed by (first, second, incidence) rather than (item, incidence).
SIM_API bool isDetailTag(uint32_t tag);
// True for the layout tags each part keeps for itself ('SOSS', 'SOIu', 'otFM',
// 'SOPS', the multimeasure rest 0x4F025849); every other tag is shared by all parts.
SIM_API bool isPerPartTag(uint32_t tag);

// Stores (creating or replacing) a record in the current document, in the current
// part's view: per-part tags go to the current part, all others to the shared store.
SIM_API void put(uint32_t tag, uint16_t w0, uint16_t w1, std::vector<uint8_t> bytes);
SIM_API void put(uint32_t tag, uint16_t w0, uint16_t w1, uint16_t w2, std::vector<uint8_t> bytes);
// The bytes at the key in the current part's view, or nothing.
SIM_API std::optional<std::vector<uint8_t>>
get(uint32_t tag, uint16_t w0, uint16_t w1, uint16_t w2 = 0);
// Removes the record; false when there was none.
SIM_API bool erase(uint32_t tag, uint16_t w0, uint16_t w1, uint16_t w2 = 0);
// Every record of the tag in the current part's view, in the order FX_NextEData walks
// them: words compared as unsigned 16-bit numbers, w0 first, then w1, then w2.
SIM_API std::vector<Key> keys(uint32_t tag);

// ---- parts ----------------------------------------------------------------

// Adds a linked part to the current document (no effect when it exists). Part 0 is
// the score and always exists. The name defaults to "Part <id>" (the score: "Score").
SIM_API void addPart(int16_t id);
SIM_API void setPartName(int16_t id, const std::string& name);
// Makes a part of the current document current; false when it does not exist.
SIM_API bool setCurrentPart(int16_t id);
SIM_API int16_t currentPart();
// The parts of the current document in ascending order, the score first.
SIM_API std::vector<int16_t> parts();
// How often FX_UpdateLayout was asked to lay out this part of the current document.
SIM_API int32_t layoutRequests(int16_t part);

// ---- regions, slots, measures, fonts, layout ----------------------------

// The host's region record (20 bytes), field by field. A region whose start and
// end measures are both 0 is empty.
struct Region {
    int16_t startList = 0, startSlot = 0, startMeasure = 0;
    int32_t startPos = 0;
    int16_t endList = 0, endSlot = 0, endMeasure = 0;
    int32_t endPos = 0;
};
SIM_API bool operator==(const Region& a, const Region& b);

// The current document's selection, as FX_GetCurERegions reports it and
// FX_SetCurERegion replaces it. An empty region means "nothing selected".
SIM_API void setSelection(const Region& region);
SIM_API Region selection();
// The region FX_GetCurERegions reports for the whole document: global list, slots 1
// to the last slot of list 0, measures 1 to the highest 'SOMS' item, to the end of
// the last measure; empty when the document has no measure records.
SIM_API Region wholeDocument();

// The staff numbers of an instrument list, slot 1 first. List n is the staff list
// of system n: the 'SOIu' records at item n of the current part, by incidence,
// staff number at offset 0. List 0 is the document-wide list; a document without
// 'SOIu' records at item 0 uses its staff records ('SOIS') in item order instead.
SIM_API std::vector<int16_t> instrumentList(uint16_t list);

// The length FX_GetMeasureDuration reports for a measure of the current document,
// in duration units (4096 = a whole note); 4096 unless set here.
SIM_API void setMeasureDuration(int16_t measure, int32_t units);

// The font table of the current document: number -> name.
SIM_API void setFont(int16_t number, const std::string& name);
SIM_API std::map<int16_t, std::string> fonts();

// Called by FX_UpdateLayout with the current part after it counted the request, so
// a test can recompute layout records. None by default: the layout stays as stored.
SIM_API void onUpdateLayout(std::function<void(int16_t part)> relayout);

// Clip tokens handed out by FX_CopyCutMusic and not yet disposed.
SIM_API int32_t liveClipTokens();

// ---- document files (docs/document-format.md) ---------------------------

// The outcome of reading or writing a document file. On failure `error` names the
// file, the place (line and column, or a JSON pointer such as /measures/3/barline)
// and the problem: "song.json: /measures/3/barline: 9 is out of range (0 to 15)".
struct FileResult {
    bool ok = true;
    std::string error;
};

// Replaces the current document's records, parts, fonts, selection and measure
// lengths with the file's; the current part becomes 0 and the document path the
// file's. On failure the document is left as it was.
SIM_API FileResult openDocument(const std::string& path);
// Writes the current document. The file is replaced only by a complete new
// one; a link is followed, anything but a regular file and a read-only file
// are refused, the file's permissions stay (filereplace.h).
SIM_API FileResult saveDocument(const std::string& path);
// The same on text in memory; `name` stands for the file in messages.
SIM_API FileResult readDocumentText(const std::string& text, const std::string& name);
SIM_API std::string documentText();

// ---- trace, faults, alerts ------------------------------------------------

// One FX_ call as it arrived. args are the arguments in order, widened to 64 bits;
// an addressing block is recorded as its three first words (as on entry), a size
// in/out as the capacity on entry, a region record as its eight fields, any other
// address as its value. text holds a
// string argument (alert text, undo text, font name), "" when there is none.
// part is the current part when the call arrived.
struct Call {
    std::string fn;
    std::vector<int64_t> args;
    uint32_t version;
    int16_t part;
    std::string text;
};
SIM_API const std::vector<Call>& trace();
SIM_API void clearTrace();
SIM_API int32_t countCalls(const std::string& fn);

// The nth call of fn from now on (1 = the next one) returns the host's failure
// result and has no effect; it is still traced. The failure result is 0 (or null,
// or nothing), except -1 for FX_GetCurrentPartID and FX_GetNextPartID and "" for
// FX_GetPartName.
SIM_API void failCall(const std::string& fn, int32_t nth);
SIM_API void clearFaults();

// Texts received by FX_AlertMessage, oldest first.
SIM_API std::vector<std::string> alerts();
// Open edit brackets: FX_StartFinaleEdit minus FX_EndFinaleEdit/FX_CancelFinaleEdit.
SIM_API int32_t openEdits();

// ---- hooks for hostile-host tests (cleared by reset and clearHooks) ------

// Every later successful FX_LoadEData of the tag (with a buffer) writes `size` back
// instead of the delivered byte count; it still copies at most the capacity.
SIM_API void overrideLoadSize(uint32_t tag, uint32_t size);
// The next calls of FX_GetNextPartID answer with these ids in order, whatever id
// they are asked about; afterwards they answer normally, or, with `forever`, start
// the list again, so the walk never sees -1. {1, 1, -1} repeats an id.
SIM_API void scriptNextPartIDs(std::vector<int16_t> answers, bool forever);
// FX_NextEData and FX_PreviousEData of the tag return 1 but leave the block as it is.
SIM_API void stallNextEData(uint32_t tag);
SIM_API void clearHooks();

} // namespace sim
