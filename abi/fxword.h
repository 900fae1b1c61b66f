// A host argument whose meaning the contract leaves open.
//
// The host declares such arguments as 32-bit words but passes addresses
// through some of them, so the type is pointer sized: an address survives the
// trip on a 64-bit build, and on 32-bit Windows it is exactly the host's word.
#pragma once

#include <cstdint>

using fxword = uintptr_t;
