#include "tools/kxhost/report/wantedlayout.h"

#include "musicxml/layoutflags.h"

namespace kxhost {

musicxml::ScoreLayout wantedLayout(const Snapshot& document, size_t scoreParts) {
    const size_t count = document.measures.empty() ? 0 : document.measures.rbegin()->first;
    musicxml::PartLayout shared;
    shared.measures.resize(count);
    for (const auto& [number, record] : document.measures) {
        if (number < 1) continue;
        musicxml::MeasureLayout& m = shared.measures[number - 1];
        if (std::optional<MeasureFlags> flags = readMeasureFlags(record))
            musicxml::readFlags(flags->aux, flags->me, flags->extra, m);
    }
    for (size_t i = 0; i < count; ++i) {
        const auto measure = static_cast<int16_t>(i + 1);
        std::optional<std::string> shown;
        for (const NumberRegion& region : document.numberRegions) {
            if (!region.contains(measure)) continue;
            // The text around the count is the region's, as the host shows it.
            if (std::optional<std::string> number = displayedNumber(region, measure))
                shown = region.prefix + *number + region.suffix;
            break;
        }
        shared.measures[i].number = shown.value_or(std::to_string(measure));
    }
    if (!document.parts.empty()) {
        for (const StaffSystem& system : document.parts.front().systems) {
            if (system.firstMeasure < 1 || size_t(system.firstMeasure) > count) continue;
            shared.measures[system.firstMeasure - 1].systemStart = true;
            shared.measures[system.firstMeasure - 1].indent = system.indent;
        }
    }

    musicxml::ScoreLayout layout(scoreParts, shared);
    for (const PartLayout& part : document.parts) {
        if (part.id < 1 || size_t(part.id) > scoreParts) continue;
        for (const MultiMeasureRest& rest : part.rests)
            if (rest.firstMeasure >= 1 && rest.firstMeasure <= count &&
                rest.endMeasure > rest.firstMeasure)
                layout[part.id - 1].measures[rest.firstMeasure - 1].rest =
                    static_cast<int16_t>(rest.endMeasure - rest.firstMeasure);
    }
    return layout;
}

} // namespace kxhost
