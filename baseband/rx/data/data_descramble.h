// The scrambler state of a received data field, found from the first seven
// decoded bits (the scrambled zeros of SERVICE bits 0 to 6), and the
// descrambling that yields SERVICE and PSDU.
#pragma once

#include <span>

namespace ZD {

namespace wlan::internal {

// The initial state (in the order the scrambler takes it) whose first seven
// sequence bits are `decoded`.
void scramblerInitialState(const signed char decoded[7], signed char state[7]);

// The state as a number 0 .. 127, state bit 0 most significant.
int scramblerSeed(const signed char state[7]);

// The decoded bits cut or extended with zeros to n = 8 psdu.size()/8 + 16 bits
// and descrambled (an all-zero state leaves them as they are): bits 8 .. 15 go
// to `serviceHigh` (when it has 8 entries), bits 16 .. n - 1 to `psdu`.
// Returns the seed.
int descrambleDataField(std::span<const signed char> decoded, std::span<signed char> psdu,
                        std::span<signed char> serviceHigh);

}  // namespace wlan::internal

}  // namespace ZD
