// A damaged or odd document, and the call a host makes on it, described by
// a fuzzer's bytes and built in the substitute host.
//
// The bytes are read in this order (little-endian; past the end all is 0):
//
//   u8   host version: an index into the versions the framework tells apart;
//        the index past them reads a u32 version
//   u8   item: bit 7 set reads an i32 index, otherwise bit 0 is the index
//   i16  selection start measure, i16 selection end measure
//   u8   selection: bit 0 reads i16 start list, i16 start slot, i32 start
//        position, i16 end list, i16 end slot, i32 end position (otherwise
//        list 0, slot 1 to 1, whole measures); bit 1: no region record at all
//   u8   parts: bits 0-1 the number of linked parts, each an i16 id;
//        bits 2-4 which part (the score first) is current at the call
//   u8   preferences: bit 0 the two 'ot25' records; bit 1 the 'ot83' record,
//        then a u16 flag word
//   then for each part, the score first:
//   u8   systems (count % 8), each:
//          u8 bits: 0 reads a u16 number (else one above the previous, from 1),
//                   1 reads a u8 size, 2 reads a u16 flags word,
//                   3 a freeze record at the first measure, reads an i16 end
//          i16 first, i16 end, i16 indent,
//          u8 staves in its list (count % 4), each an i16 staff
//   u8   staff lists of no system (count % 4), each a u16 number (0: the
//        document-wide list) and u8 staves (count % 4), each an i16 staff
//   u8   multimeasure rests (count % 4), each a u16 first, an i16 end
//   then what the parts share:
//   u8   plain measures 1..n, n the count % 64
//   u8   odd measures (count % 8), each a u16 number, u16 aux, u16 me,
//        u16 new flag words and a u8 size
//   u8   number regions (count % 5), each:
//          u8 bits: 0 the older layout, 1 reads a u16 number (else the next),
//                   2 reads 24 prefix bytes
//          i16 start, i16 end, i16 start number, i16 base, i16 start char,
//          u16 flags
//   u8   host misbehaviour: bits 0-2 a record function to fail (0: none) at
//        the call a u8 then counts; bit 3 reads a u8 tag choice and a u32
//        size its loads report; bit 4 reads a u8 tag choice whose walks stall
//
// A size byte s means the record's own size for 0 and s - 1 bytes otherwise.
#pragma once

#include <cstdint>
#include <optional>

#include "framework/layout/musicregion.h"
#include "fuzz/fuzzinput.h"

struct HostCall {
    uint32_t hostVersion;
    int32_t index;
    // The selection record the host passes; none for a null record.
    std::optional<EREGION> region;
};

// Resets the substitute host, builds the document the bytes describe and
// returns the call to make on it. The part the call should leave current is
// current on return.
HostCall buildOddDocument(FuzzInput& in);
