// Completion of abbreviated, case-insensitive option texts against fixed word
// lists, HE field-name validation, and the bandwidth and guard-interval labels.
#pragma once

#include "baseband/numeric/coder_array.h"

#include <cstdint>

namespace ZD {

// Each returns the number of matches; match receives the completed word, or the
// list's blank text when nothing matched. An exact match wins at once.
int b_get_match(const coder::array<char, 2>& str, coder::array<char, 2>& match);  // Long, Short
int c_get_match(const coder::array<char, 2>& str, coder::array<char, 2>& match);  // CBW1 .. CBW160
int d_get_match(const coder::array<char, 2>& str, coder::array<char, 2>& match);  // CBW20 .. CBW320
int e_get_match(const coder::array<char, 2>& str, coder::array<char, 2>& match);  // CBW5 .. CBW320
int f_get_match(const coder::array<char, 2>& str, coder::array<char, 2>& match);  // LDPC decoding methods
int get_match(const coder::array<char, 2>& str, coder::array<char, 2>& match);    // CBW20 .. CBW160

// Completes a fixed-length HE field name into out (unchanged when ambiguous).
void validatestring(const char str[5], coder::array<char, 2>& out);
void b_validatestring(const char str[6], coder::array<char, 2>& out);
void c_validatestring(const char str[8], coder::array<char, 2>& out);

// "CBW%d" of a bandwidth in MHz (also exported as CBWEnum2String).
void b_sprintf(std::int16_t bandwidth, coder::array<char, 2>& out);
// "GI%.1fus" of a duration in microseconds.
void b_sprintf(double x, coder::array<char, 2>& out);

namespace coder::internal {
std::uint64_t validator_check_type(std::uint64_t v);
}  // namespace coder::internal

}  // namespace ZD
