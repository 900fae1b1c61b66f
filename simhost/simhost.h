// Control interface of the substitute host, for tests and the command-line host.
//
// The host side of the plug-in contract lives in the FX_ exports; this header is
// how a test sets up the documents behind them and reads back what the plug-in
// did. Everything works on one process-wide host; nothing here is thread safe,
// because the plug-in calls its host on one thread only.
#pragma once

#include <cstddef>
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
// score (part 0, current) and an empty store; trace, faults, hooks, alerts cleared,
// entry frames still out released.
SIM_API void reset();

// Opens a new empty document and returns its number (one above the highest open).
// The current document does not change.
SIM_API int16_t addDocument();
// Makes an open document current; false (and nothing changes) when it is not open.
SIM_API bool setCurrentDocument(int16_t doc);
SIM_API int16_t currentDocument();
// The path FX_GetDocumentPath reports for the current document ("" by default).
SIM_API void setDocumentPath(const std::string& path);
// The open documents' numbers in ascending order, the order FX_GetNextEnigmaDocument
// walks them.
SIM_API std::vector<int16_t> documents();

// ---- the document window ---------------------------------------------------

// What FX_GetCurrentWindowInfo reports about the window showing the current
// document, and where FX_ScrollTo last scrolled it.
struct WindowInfo {
    uint32_t handle = 0x00010001; // 0 stands for a window the host cannot name
    bool pageView = false;
    int16_t zoom = 100; // percent
    int16_t page = 1;   // the page shown in page view
    int16_t scrolledMeasure = 1;
    int16_t scrolledStaff = 1;
};
SIM_API void setWindowInfo(const WindowInfo& info);
SIM_API WindowInfo windowInfo();
// The command numbers FX_ExecuteMenuItem ran, oldest first.
SIM_API std::vector<int32_t> menuCommands();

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

// ---- entries, entry frames and layers -------------------------------------

// One note of an entry. pitch and alteration are the host's own words of the
// note; number is the note's number within its entry, flags its flag word.
struct EntryNote {
    uint16_t pitch = 0;
    uint16_t alteration = 0;
    int16_t number = 0;
    uint32_t flags = 0;
};
SIM_API bool operator==(const EntryNote& a, const EntryNote& b);

// A note, chord or rest (no notes) of one layer of one cell, lasting `duration`
// units (4096 = a whole note). A document holds at most 12 notes per entry.
struct Entry {
    int32_t duration = 0;
    uint32_t flags = 0;
    std::vector<EntryNote> notes;
};
SIM_API bool operator==(const Entry& a, const Entry& b);

// The entries of a layer (0 = the first) of the cell (staff number, measure) of
// the current document, in order. Setting none removes the layer's entries.
SIM_API void setEntries(int16_t staff, int16_t measure, int16_t layer, std::vector<Entry> entries);
SIM_API std::vector<Entry> entries(int16_t staff, int16_t measure, int16_t layer);

// Layers the current document shows; every layer is shown unless hidden here.
SIM_API void setLayerShown(int16_t layer, bool shown);

// An entry frame FX_LoadTGF handed out and FX_FreeTGF has not taken back yet:
// where it came from. A frame still here after a command is a leak of the
// plug-in; the next reset releases it.
struct LiveFrame {
    int16_t document;
    int16_t staff;
    int16_t slot;
    int16_t measure;
    int16_t layer;
};
SIM_API std::vector<LiveFrame> liveEntryFrames();
// The report of one such frame: "entry frame of staff 2 (slot 1), measure 3,
// layer 0 never freed".
SIM_API std::string leakReport(const LiveFrame& frame);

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
// The host version the current document records ("hostVersion" in its file),
// if it records one; a run that is not told a version uses it.
SIM_API std::optional<uint32_t> documentHostVersion();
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

// Keeps only the first `calls` calls in the trace from now on (0: none), so a
// long benchmark holds its memory; every call is still counted, and faults
// still fire. reset() keeps every call again.
SIM_API void setTraceBound(size_t calls);
// The calls that arrived since the trace was last cleared, kept or not.
SIM_API uint64_t callsArrived();
// While on (off after reset), the trace also keeps the bytes each FX_SaveEData
// and FX_CreateEData call hands in, so the calls can be made again as they came.
SIM_API void keepWrittenRecords(bool on);
// The bytes the traced call at that position handed in, or null when none were kept.
SIM_API const std::vector<uint8_t>* writtenRecord(size_t traceIndex);

// The nth call of fn from now on (1 = the next one) returns the host's failure
// result and has no effect; it is still traced. The failure result is 0 (or null,
// or nothing), except -1 for FX_GetCurrentPartID and FX_GetNextPartID and "" for
// FX_GetPartName.
SIM_API void failCall(const std::string& fn, int32_t nth);
// The nth call of fn from now on fails as failCall's does, and so does the
// call the host receives right after it, whatever its function.
SIM_API void failCallAndTheNext(const std::string& fn, int32_t nth);
// The nth call of fn from now on and every later one fail as failCall's do:
// a host that has begun to refuse for good.
SIM_API void failCallsFrom(const std::string& fn, int32_t nth);
SIM_API void clearFaults();

// Texts received by FX_AlertMessage, oldest first.
SIM_API std::vector<std::string> alerts();
// Edit brackets. FX_StartFinaleEdit opens one in the current document and keeps
// the document as it is; brackets nest. FX_EndFinaleEdit closes the innermost:
// its changes stand, and closing the outermost makes them one undoable step.
// FX_CancelFinaleEdit closes the innermost and gives its document back every
// record, part, font and selection it had when that bracket opened.
// The brackets open now.
SIM_API int32_t openEdits();
// The undoable steps the outermost brackets made, oldest first.
struct UndoStep {
    int16_t document;
    std::string undoText;
};
SIM_API std::vector<UndoStep> undoSteps();

// ---- hooks for hostile-host tests (cleared by reset and clearHooks) ------

// Every later successful FX_LoadEData of the tag (with a buffer) writes `size` back
// instead of the delivered byte count; it still copies at most the capacity.
SIM_API void overrideLoadSize(uint32_t tag, uint32_t size);
// The next size queries (FX_LoadEData without a buffer) of an existing record of
// the tag report these sizes in order, whatever the record holds, as if it
// changed between the calls; afterwards they report the stored size again.
SIM_API void scriptSizeQueries(uint32_t tag, std::vector<uint32_t> answers);
// The next calls of FX_GetNextPartID answer with these ids in order, whatever id
// they are asked about; afterwards they answer normally, or, with `forever`, start
// the list again, so the walk never sees -1. {1, 1, -1} repeats an id.
SIM_API void scriptNextPartIDs(std::vector<int16_t> answers, bool forever);
// The same for FX_GetNextEnigmaDocument: {1, 2} with `forever` is a document list
// that never reaches 0.
SIM_API void scriptNextDocuments(std::vector<int16_t> answers, bool forever);
// FX_NextEData and FX_PreviousEData of the tag return 1 but leave the block as it is.
SIM_API void stallNextEData(uint32_t tag);
// FX_GetMaxLayers answers this count (the host's own is 4); layers from the
// count on have no frames and are not shown.
SIM_API void setMaxLayers(int16_t count);
SIM_API void clearHooks();

} // namespace sim
