#include "musicxml/scorelayout.h"

namespace musicxml {

MeasureLayout importedMeasure(const ScoreLayout& layout, size_t measure) {
    MeasureLayout shared = layout.front().measures.at(measure);
    for (const PartLayout& part : layout) {
        const MeasureLayout& own = part.measures.at(measure);
        shared.showKey &= own.showKey;
        shared.showTime &= own.showTime;
        shared.fullNames &= own.fullNames;
    }
    return shared;
}

} // namespace musicxml
