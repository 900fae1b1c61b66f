// The region record (EREGION): a rectangle of the score as the host lays it
// out, and the clipboard record that extends it.
//
// The host hands its selection to FinaleExtensionInvoke as a region record it
// owns, valid during the call only; the region calls of the export table
// read or fill a record the caller owns. Fields are little-endian at these
// byte offsets (abi/lebytes.h); measures and slots are 16-bit, positions
// inside a measure 32-bit.
#pragma once

#include <cstdint>

constexpr uint32_t kRegionStartListAt = 0;
constexpr uint32_t kRegionStartSlotAt = 2;
constexpr uint32_t kRegionStartMeasureAt = 4;
constexpr uint32_t kRegionStartPosAt = 6;
constexpr uint32_t kRegionEndListAt = 10;
constexpr uint32_t kRegionEndSlotAt = 12;
constexpr uint32_t kRegionEndMeasureAt = 14;
constexpr uint32_t kRegionEndPosAt = 16;
constexpr uint32_t kRegionRecordSize = 20;

// An end position that means "to the end of the measure".
constexpr int32_t kRegionToMeasureEnd = 0x7FFFFFFF;

// The record kept as raw bytes, so that it means the same on every build.
struct EREGION {
    uint8_t bytes[kRegionRecordSize];
};

// The clipboard record: a region followed by two 32-bit words.
constexpr uint32_t kClipFirstWordAt = 20;
constexpr uint32_t kClipSecondWordAt = 24;
constexpr uint32_t kClipRecordSize = 28;

static_assert(sizeof(EREGION) == kRegionRecordSize);
static_assert(kRegionStartPosAt == kRegionStartMeasureAt + 2);
static_assert(kRegionEndListAt == kRegionStartPosAt + 4);
static_assert(kRegionEndPosAt == kRegionEndMeasureAt + 2);
static_assert(kRegionRecordSize == kRegionEndPosAt + 4);
static_assert(kClipFirstWordAt == kRegionRecordSize);
static_assert(kClipRecordSize == kClipSecondWordAt + 4);
