// The LDPC block encoder's way in and out of bits: the information bits of a
// codeword (one element a byte, any non-zero one a 1) packed into 64-bit
// words, and the parity blocks (Z bits each) written out as 0/1 elements:
// each in a generic form and vector forms listed in one registry, which give
// the same words and elements.
#pragma once

#include <cstdint>

#include "baseband/numeric/kernel_registry.h"

namespace ZD::wlan::internal {

using LdpcBlock = unsigned __int128;  // one Z-bit block, bit i its element i

// Packs the k elements at x, element i into bit i % 64 of words[i / 64]:
// words[k / 64] holds the elements past the whole words (zeros above them)
// and the two words after it are zero.
using PackLdpcBits = void(const signed char* x, int k, std::uint64_t* words);
void packLdpcBitsGeneric(const signed char* x, int k, std::uint64_t* words);
void packLdpcBitsAvx2(const signed char* x, int k, std::uint64_t* words);

const numeric::KernelRegistry<PackLdpcBits, 2>& ldpcBitPackKernels();

// Writes the z (at most 128) elements of each of `count` blocks, one block
// after another, as 0 or 1.
using UnpackLdpcBlocks = void(const LdpcBlock* blocks, int count, int z, unsigned char* out);
void unpackLdpcBlocksGeneric(const LdpcBlock* blocks, int count, int z, unsigned char* out);
void unpackLdpcBlocksAvx2(const LdpcBlock* blocks, int count, int z, unsigned char* out);
void unpackLdpcBlocksAvx512(const LdpcBlock* blocks, int count, int z, unsigned char* out);

const numeric::KernelRegistry<UnpackLdpcBlocks, 3>& ldpcBlockUnpackKernels();

}  // namespace ZD::wlan::internal
