#include "musicxml/piecestarts.h"

namespace musicxml {

bool startsPiece(const PartLayout& part, size_t index) {
    const std::vector<MeasureLayout>& m = part.measures;
    if (index == 0 || index >= m.size()) return false;
    if (m[index - 1].barline != kBarlineFinal || !m[index].systemStart) return false;
    if (m[index].number == "1") return true;
    // A piece that opens with a pickup counts it as measure 0.
    return m[index].number == "0" && index + 1 < m.size() && m[index + 1].number == "1";
}

std::vector<size_t> pieceStarts(const PartLayout& part) {
    std::vector<size_t> starts;
    if (part.measures.empty()) return starts;
    starts.push_back(0);
    for (size_t i = 1; i < part.measures.size(); ++i)
        if (startsPiece(part, i)) starts.push_back(i);
    return starts;
}

} // namespace musicxml
