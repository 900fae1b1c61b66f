// What a document shows at one measure of one part, read from a snapshot:
// the number, the barline, the multimeasure rest it lies in, whether a system
// starts there, and whether any of that differs between two snapshots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/kxhost/report/snapshot.h"

namespace kxhost {

// The number the measure-number regions show there ("?" for a region that
// cannot say, the measure itself where no region holds it).
std::string numberAt(const Snapshot& s, int16_t measure);

// The measure's barline style, 0 when it has no record.
int16_t barlineAt(const Snapshot& s, int16_t measure);

// The rest the measure belongs to in the part, if any.
std::optional<MultiMeasureRest> restAt(const PartLayout& part, int16_t measure);

bool startsSystem(const PartLayout& part, int16_t measure);

// The part of the snapshot with that id, or null.
const PartLayout* partWithId(const Snapshot& s, int16_t id);

// Whether a reader sees the measure of `part` otherwise in `after` than in
// `before`: its record, the system start, the number or the rest it lies in.
// A part that `before` lacks has changed everywhere.
bool measureChanged(const Snapshot& before,
                    const Snapshot& after,
                    const PartLayout& part,
                    int16_t measure);

} // namespace kxhost
