// The prototype (base) matrices of the sixteen LDPC codes: the twelve IEEE 802.11
// HT codes (N = 648, 1296, 1944 at rates 1/2, 2/3, 3/4, 5/6) and the four 802.11ad
// DMG codes (N = 672 at rates 1/2, 5/8, 3/4, 13/16). Each entry stands for a Z x Z
// block: -1 an all-zero block, p in 0 .. Z-1 the identity with its columns shifted
// cyclically right by p. Tables are column-major: block (r, c) is entry c*mb + r.
#pragma once

namespace ZD::wlan::internal {

struct LdpcCode {
    int rateNum;               // the code rate as a fraction
    int rateDen;
    int codewordLength;        // N
    int expansion;             // Z
    int blockRows;             // mb
    int blockCols;             // nb
    const signed char* table;  // mb * nb entries, column-major

    int parityBits() const { return blockRows * expansion; }            // M
    int infoBits() const { return codewordLength - parityBits(); }      // K
    double rate() const { return static_cast<double>(rateNum) / rateDen; }
};

// The sixteen codes, in this order: 1/2 at 648, 1296, 1944, 672; 2/3 at 648,
// 1296, 1944; 3/4 at 648, 1296, 1944, 672; 5/6 at 648, 1296, 1944; 5/8 at 672;
// 13/16 at 672. The lettered matrix builders and encoder initialisers follow the
// same order (plain, b_, c_, ... p_).
constexpr int kLdpcCodeCount = 16;
const LdpcCode& ldpcCode(int index);

// Index of the code with this rate and codeword length, or -1 when the pair is
// not one of the sixteen. Rates match within a small tolerance, so a rate formed
// as 2.0/3.0 or 0.8125 finds its code while 0.6667 does not.
int findLdpcCode(double rate, double codewordLength);

// Index of the code with this rate and information length K, or -1.
int findLdpcCodeByInfoLength(double rate, int infoBits);

}  // namespace ZD::wlan::internal
