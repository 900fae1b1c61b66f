// Fitting a record call's version to the record size the caller passes.
//
// A caller built around an older record layout passes that layout's size;
// the version it then hands to the host is moved so that the host delivers
// (or expects) exactly that layout, whatever version the caller claims.
#pragma once

#include <cstdint>

// Rewrites *version for the record of `tag` and `size` bytes; a size of 0 or
// a tag and size without a known layout leave it alone. Three known caller
// mistakes are reported to the developer through the host's alert.
void HandleEnigmaVersion(uint32_t tag, uint32_t size, uint32_t* version);
