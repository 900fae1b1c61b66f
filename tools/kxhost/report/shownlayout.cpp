#include "tools/kxhost/report/shownlayout.h"

#include <algorithm>
#include <utility>

namespace kxhost {

std::string numberAt(const Snapshot& s, int16_t measure) {
    for (const NumberRegion& region : s.numberRegions)
        if (region.contains(measure)) return displayedNumber(region, measure).value_or("?");
    return std::to_string(measure);
}

int16_t barlineAt(const Snapshot& s, int16_t measure) {
    auto found = s.measures.find(static_cast<uint16_t>(measure));
    if (found == s.measures.end()) return 0;
    std::optional<MeasureFlags> flags = readMeasureFlags(found->second);
    return flags ? flags->barline() : 0;
}

std::optional<MultiMeasureRest> restAt(const PartLayout& part, int16_t measure) {
    for (const MultiMeasureRest& r : part.rests)
        if (r.firstMeasure <= measure && measure < r.endMeasure) return r;
    return std::nullopt;
}

bool startsSystem(const PartLayout& part, int16_t measure) {
    return std::any_of(part.systems.begin(), part.systems.end(), [&](const StaffSystem& s) {
        return s.firstMeasure == measure;
    });
}

const PartLayout* partWithId(const Snapshot& s, int16_t id) {
    for (const PartLayout& p : s.parts)
        if (p.id == id) return &p;
    return nullptr;
}

bool measureChanged(const Snapshot& before,
                    const Snapshot& after,
                    const PartLayout& part,
                    int16_t measure) {
    const PartLayout* old = partWithId(before, part.id);
    if (!old) return true;
    auto ra = before.measures.find(static_cast<uint16_t>(measure)),
         rb = after.measures.find(static_cast<uint16_t>(measure));
    const bool recordChanged = (ra == before.measures.end()) != (rb == after.measures.end()) ||
                               (ra != before.measures.end() && ra->second != rb->second);
    auto rest = [](const std::optional<MultiMeasureRest>& r) {
        return r ? std::make_pair(int32_t(r->firstMeasure), int32_t(r->endMeasure))
                 : std::make_pair(0, 0);
    };
    return recordChanged || startsSystem(*old, measure) != startsSystem(part, measure) ||
           numberAt(before, measure) != numberAt(after, measure) ||
           rest(restAt(*old, measure)) != rest(restAt(part, measure));
}

} // namespace kxhost
