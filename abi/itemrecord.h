// The item description record: the block FinaleExtensionEnumerate fills for
// one menu item.
//
// The record belongs to the host; the plug-in writes the fields below during
// the call and nothing else. Texts are 8-bit, each field a bounded copy of
// 64 bytes: the text, then zero bytes up to the end of the field.
#pragma once

#include <cstdint>

constexpr uint32_t kItemTextSize = 64;
constexpr uint32_t kItemFullNameAt = 0;
constexpr uint32_t kItemDescriptionAt = 64;
constexpr uint32_t kItemShortNameAt = 128;
// Two 16-bit words, written as 1 and 0; the host's meaning of them is its own.
constexpr uint32_t kItemFirstWordAt = 192;
constexpr uint32_t kItemSecondWordAt = 194;
// The bytes the plug-in writes: a host block is at least this long.
constexpr uint32_t kItemRecordSize = 196;

static_assert(kItemDescriptionAt == kItemFullNameAt + kItemTextSize);
static_assert(kItemShortNameAt == kItemDescriptionAt + kItemTextSize);
static_assert(kItemFirstWordAt == kItemShortNameAt + kItemTextSize);
static_assert(kItemSecondWordAt == kItemFirstWordAt + 2);
static_assert(kItemRecordSize == kItemSecondWordAt + 2);
