// The binding functions: one per host export, with the host's name and
// argument list, in C++ linkage so that they never clash with the host's own
// C exports of the same names in one process.
//
// A binding function looks its export up on its first call and forwards from
// then on. When the host lacks the export it answers with the result the
// export table names (abi/hostexports.inc). The last argument is always the
// version the caller was written for.
//
// What the binding adds to the host's functions:
// - Record calls fit the version to the record size the caller passes, and
//   preference tags are served from the host's raw preference records; the
//   caller's version variable is never changed; a load without a block or
//   a size pointer fails with 0 and calls no host (recordaccess.cpp).
// - A frame handed back to the host is put in order first (tgfcleaning.h).
// - Edit brackets are counted (editbrackets.cpp), dialog controls fall back
//   to Windows (dialogitems.cpp), chord analysis never sees an old version.
#pragma once

#include <cstdint>

#include "abi/fxword.h"

#define KX_EXPORT(name, host, result, missing, parameters) result name parameters;
#define KX_EXPORT_BOUND(name, host, result, parameters) result name parameters;
#include "abi/hostexports.inc"

// Left true: a frame handed back to the host gives every rest a note record.
extern bool CanAddNoteRecordToRests;

// The brackets opened and not yet ended or cancelled.
extern int32_t FinaleEditDepth;

// Whether the host exports FX_DeleteEData. Without it no record a caller
// created can be taken away again, so work that may have to take back its
// writes asks before the first one.
bool HostDeletesRecords();

// Whether the host exports FX_GetCurrentPartID, without which nothing can
// tell which part a switch made current.
bool HostNamesCurrentPart();
