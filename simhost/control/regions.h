// Regions, instrument lists, measure lengths, fonts and the layout of the current
// document.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "simhost/control/simapi.h"

namespace sim {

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

} // namespace sim
