// The calling convention that the host and the plug-in agree on.
//
// Every function that crosses the boundary between the host executable and
// the plug-in DLL -- the host's FX_ exports and the plug-in's six entry
// points -- is declared with FXCALL. On 32-bit Windows that is the C
// convention; everywhere else the platform has a single convention.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define FXCALL __cdecl
#else
#define FXCALL
#endif
