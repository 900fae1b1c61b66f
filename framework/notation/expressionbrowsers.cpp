#include "framework/notation/expressionbrowsers.h"

#include "framework/notation/expression.h"
#include "framework/notation/midiexpression.h"
#include "framework/layout/musicregion.h"
#include "framework/core/recordwalk.h"
#include "abi/lebytes.h"

namespace {

// The signed word at offset of the record a data object holds; 0 past what it
// holds.
int16_t RecordWord(__FCBaseData* record, size_t offset) {
    if (!record->GetDataPtr() || static_cast<size_t>(record->GetLoadedSize()) < offset + 2)
        return 0;
    return le::i16(record->GetDataPtr(), offset);
}

// A text expression's place in its measure is split over two words: the high
// half at byte 16, the low half at byte 2. The halves are joined the way the
// host stores them, wrapping rather than overflowing.
int32_t ExpressionPosition(FCExpression* expression) {
    const auto high = static_cast<uint32_t>(static_cast<int32_t>(RecordWord(expression, 16)));
    const auto low = static_cast<uint32_t>(static_cast<int32_t>(RecordWord(expression, 2)));
    return static_cast<int32_t>((high << 16) + low);
}

int32_t MidiExpressionPosition(FCMidiExpression* expression) {
    if (!expression->GetDataPtr() || expression->GetLoadedSize() < 4) return 0;
    return le::i32(expression->GetDataPtr(), 0);
}

} // namespace

__FCBase* FCBrowserExpressions::FindFirst(FCIteratorHandler*) { return nullptr; }

bool FCBrowserExpressions::RegionIterateCellHandler(FCCell* cell,
                                                    FCIteratorHandler* handler,
                                                    FCMusicRegion* region) {
    bool result = true;
    FCExpressions expressions;
    expressions.LoadAllInCell(cell, 0);
    for (int32_t i = 0; i < expressions.GetCount(); ++i) {
        auto* expression = dynamic_cast<FCExpression*>(expressions.GetItemAt(i));
        if (!expression || !region->IsCellPosWithin(cell, ExpressionPosition(expression))) continue;
        result = handler->Iterate(expression);
        if (!result) break;
    }
    return result;
}

__FCBase* FCBrowserMidiExpressions::FindFirst(FCIteratorHandler*) { return nullptr; }

bool FCBrowserMidiExpressions::RegionIterateCellHandler(FCCell* cell,
                                                        FCIteratorHandler* handler,
                                                        FCMusicRegion* region) {
    FCMidiExpression expression;
    expression.SetCell(cell);
    if (!expression.LoadFirst()) return true;
    bool result = true;
    for (int32_t loaded = 1;; ++loaded) {
        if (region->IsCellPosWithin(cell, MidiExpressionPosition(&expression))) {
            result = handler->Iterate(&expression);
            if (!result) break;
        }
        if (loaded >= kMaxRecordWalk || !_LoadNextForward(&expression)) break;
    }
    return result;
}
