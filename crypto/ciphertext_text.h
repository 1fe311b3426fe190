#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The printable form of a ciphertext: every byte as two upper-case hexadecimal
// digits, 35 bytes (70 digits) to a line, no line feed at the end.
std::string bytesToHexLines(const std::vector<uint8_t>& bytes);

// Reads the printable form back. Blanks, line feeds, "+", "|" and "-" are
// separators and ignored; digits may be of either case. Any other character, an
// odd number of digits or no digits at all give an empty optional.
std::optional<std::vector<uint8_t>> hexLinesToBytes(const std::string& text);
