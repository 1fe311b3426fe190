#include "baseband/config/parameters/training_sequences.h"

#include "baseband/config/formats/config_text.h"
#include "baseband/config/parameters/ltf_symbol_counts.h"

#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace ZD::wlan::internal {

namespace {

// Signs of the occupied HE-LTF subcarriers in ascending order, one bit each
// (1 for +1), most significant bit of each hexadecimal digit first.
constexpr std::string_view kHELTF20[3] = {
    "6BCE2649F8224A0",
    "1A14DF5342E411CDB65EB20B342E414",
    "2BB9061AF4DE47B09A140C13BA838BAB7257720C0A16437F613429E7D88AC",
};
constexpr std::string_view kHELTF40[3] = {
    "F654B9FECA973D465FB2FA3109A0B9C",
    "83281EB0657C2BE94F9AFC280CAF85032816BF9A82D7F3506502D60CAFA54",
    "84D5A301341739ECA97384D05CFF65F46013568C04D05CE04D5A31ECBE8C5ECA973FB2FA3184D5A31ECBE8C426AD1884"
    "D5A30134173A13568C7B2FA30",
};
constexpr std::string_view kHELTF80[3] = {
    "3E328194195F35081CD7E6BD95F350A3335F9AF9A832BD2735F9AF657CD428C",
    "DDE26E1EE91896D109B85DE39DA116C45B9DA5DE26E1C22E76845B647A21E3CD1EE8764977A462EF1E26E1169189775A"
    "216E71EE876422DA4625DE1D91EEC",
    "D446F9EA6E4381FBB14D7CEC5B4F3EC456AEE4185646F1EFEEC535F3B16D2AEE4185646F1E8113ACA0C4E92FCFB115AB"
    "B9061591BC79FBB14D7CEC5B450E6059ACA377F49723041827750709D9406274974D72202DA373E8609DD41C276574D7"
    "2202DA373EF9F622BE3D89A8189D25535C880B68DCFA1827750709D95",
};

int hexValue(char c)
{
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

bool signBit(std::string_view hex, int i)
{
    return ((hexValue(hex[static_cast<std::size_t>(i / 4)]) >> (3 - i % 4)) & 1) != 0;
}

// Whether subcarrier k carries an HE-LTF value at half-span h and type t.
bool occupied(int k, int h, int type)
{
    const int a = k < 0 ? -k : k;
    if (type == 1) return k % 4 == 0 && k != 0 && a <= h;
    if (type == 2) return k % 2 == 0 && a >= (h == 122 ? 2 : 4) && a <= h;
    return a >= (h == 122 ? 2 : 3) && a <= h;
}

std::vector<double> heltfBase(int h, int type, std::string_view signs)
{
    std::vector<double> s(static_cast<std::size_t>(2 * h + 1), 0.0);
    int bit = 0;
    for (int k = -h; k <= h; ++k) {
        if (occupied(k, h, type)) s[static_cast<std::size_t>(k + h)] = signBit(signs, bit++) ? 1.0 : -1.0;
    }
    return s;
}

// The 160 MHz sequence from the 80 MHz one: the upper segment changes sign
// by the rule of its LTF type.
std::vector<double> heltf160(int type)
{
    const std::vector<double> s80 = heltfBase(500, type, kHELTF80[type == 1 ? 0 : type == 2 ? 1 : 2]);
    std::vector<double> s(2025, 0.0);
    auto at80 = [&](int m) { return (m >= -500 && m <= 500) ? s80[static_cast<std::size_t>(m + 500)] : 0.0; };
    for (int k = -1012; k <= 1012; ++k) {
        double v = 0.0;
        if (k <= -12) {
            v = at80(k + 512);
        } else if (k >= 12) {
            const int m = k - 512;
            double sign;
            if (type == 2) sign = (m <= -260) ? 1.0 : (m <= -18) ? -1.0 : (m <= 258) ? 1.0 : -1.0;
            else sign = m < 0 ? 1.0 : -1.0;
            v = at80(m) * sign;
        }
        s[static_cast<std::size_t>(k + 1012)] = v;
    }
    return s;
}

// Left and right halves of the 20 MHz L-LTF.
constexpr double kL[26] = {1, 1, -1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1, 1, 1, -1, -1, 1, 1, -1, 1, -1, 1, 1, 1, 1};
constexpr double kR[26] = {1, -1, -1, 1, 1, -1, 1, -1, 1, -1, -1, -1, -1, -1, 1, 1, -1, -1, 1, -1, 1, -1, 1, 1, 1, 1};

void append(std::vector<double>& v, std::initializer_list<double> values)
{
    v.insert(v.end(), values);
}

void appendLR(std::vector<double>& v)
{
    v.insert(v.end(), kL, kL + 26);
    v.push_back(1);
    v.insert(v.end(), kR, kR + 26);
}

std::vector<double> occupied80()
{
    std::vector<double> v;
    appendLR(v);
    append(v, {-1, -1, -1, 1, 1, -1, 1, -1, 1, 1, -1});
    appendLR(v);
    append(v, {1, -1, 1, -1, 0, 0, 0, 1, -1, -1, 1});
    appendLR(v);
    append(v, {-1, -1, -1, 1, 1, -1, 1, -1, 1, 1, -1});
    appendLR(v);
    return v;
}

// The LTF's values from its first occupied subcarrier on, and that subcarrier.
struct OccupiedLTF {
    std::vector<double> values;
    int first = 0;
};

OccupiedLTF occupiedLTF(int n)
{
    std::vector<double> occupiedPart;
    int first = 0;
    if (n == 32) {
        occupiedPart = {1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1, 1, 0, -1, -1, -1, 1, -1, -1, -1, 1, -1, 1, 1, 1, -1};
        first = -13;
    } else if (n == 64) {
        append(occupiedPart, {1, 1});
        occupiedPart.insert(occupiedPart.end(), kL, kL + 26);
        occupiedPart.push_back(0);
        occupiedPart.insert(occupiedPart.end(), kR, kR + 26);
        append(occupiedPart, {-1, -1});
        first = -28;
    } else if (n == 128) {
        appendLR(occupiedPart);
        append(occupiedPart, {-1, -1, -1, 1, 0, 0, 0, -1, 1, 1, -1});
        appendLR(occupiedPart);
        first = -58;
    } else if (n == 256) {
        occupiedPart = occupied80();
        first = -122;
    } else {
        const std::vector<double> s80 = occupied80();
        // The 80 MHz values (-122 ... 122) on -250 ... -6 and again on 6 ... 250.
        occupiedPart = s80;
        occupiedPart.insert(occupiedPart.end(), 11, 0.0);
        occupiedPart.insert(occupiedPart.end(), s80.begin(), s80.end());
        first = -250;
    }
    return {std::move(occupiedPart), first};
}

// The LTF over the whole FFT, subcarrier -N/2 first; the occupied values of
// each size built once.
void vhtltfOver(int n, coder::array<double, 1>& sequence)
{
    static const OccupiedLTF of20 = occupiedLTF(64), of40 = occupiedLTF(128), of80 = occupiedLTF(256),
                             of160 = occupiedLTF(512), of32 = occupiedLTF(32);
    const OccupiedLTF& o = n == 32 ? of32 : n == 64 ? of20 : n == 128 ? of40 : n == 256 ? of80 : of160;
    sequence.set_size(n);
    for (int i = 0; i < n; ++i) sequence[i] = 0.0;
    for (std::size_t i = 0; i < o.values.size(); ++i) {
        sequence[static_cast<int>(o.first + static_cast<int>(i)) + n / 2] = o.values[i];
    }
}

// w^k as exp(k log w), the exponential's magnitude formed as a square.
creal_T power(creal_T w, double k)
{
    const double x = k * std::log(std::hypot(w.re, w.im));
    const double y = k * std::atan2(w.im, w.re);
    const double half = std::exp(x / 2.0);
    const double mag = half * half;
    return {mag * std::cos(y), mag * std::sin(y)};
}

}  // namespace

void heLTFSequence(double bandwidthMHz, double ltfType, coder::array<double, 1>& sequence,
                   coder::array<double, 1>& subcarriers)
{
    const double t = std::trunc(ltfType);
    const int type = t == 1.0 ? 1 : t == 2.0 ? 2 : 4;
    const int slot = type == 1 ? 0 : type == 2 ? 1 : 2;
    std::vector<double> s;
    int h;
    if (bandwidthMHz == 20.0) {
        h = 122;
        s = heltfBase(h, type, kHELTF20[slot]);
    } else if (bandwidthMHz == 40.0) {
        h = 244;
        s = heltfBase(h, type, kHELTF40[slot]);
    } else if (bandwidthMHz == 80.0) {
        h = 500;
        s = heltfBase(h, type, kHELTF80[slot]);
    } else {
        h = 1012;
        s = heltf160(type);
    }
    const int n = 2 * h + 1;
    sequence.set_size(n);
    subcarriers.set_size(n);
    for (int i = 0; i < n; ++i) {
        sequence[i] = s[static_cast<std::size_t>(i)];
        subcarriers[i] = i - h;
    }
}

void heSTFSequence(double bandwidthMHz, coder::array<creal_T, 1>& sequence, coder::array<double, 1>& subcarriers)
{
    constexpr double kM[15] = {-1, -1, -1, 1, 1, 1, -1, 1, 1, 1, -1, 1, 1, -1, 1};
    // Each entry: +2 for M, -2 for -M, otherwise the single value itself.
    const double w = std::trunc(bandwidthMHz);
    std::vector<int> plan;
    if (w == 20.0) plan = {2};
    else if (w == 40.0) plan = {2, 0, -2};
    else if (w == 80.0) plan = {2, 1, -2, 0, -2, 1, -2};
    else if (w == 160.0) plan = {2, 1, -2, 0, -2, 1, -2, 0, -2, -1, 2, 0, -2, 1, -2};
    else plan = {2, 1, -2, 0, -2, 1, -2, 0, 2, 1, -2, 0, -2, 1, -2, 0, -2, -1, 2, 0, 2, -1, 2, 0, -2, -1, 2, 0, 2, -1, 2};
    std::vector<double> signs;
    for (int p : plan) {
        if (p == 2 || p == -2) {
            for (double m : kM) signs.push_back(p > 0 ? m : -m);
        } else {
            signs.push_back(p);
        }
    }
    if (w == 20.0) signs[7] = 0.0;
    const int n = static_cast<int>(signs.size());
    const int half = (n - 1) / 2;
    sequence.set_size(n);
    subcarriers.set_size(n);
    for (int i = 0; i < n; ++i) {
        const double v = signs[static_cast<std::size_t>(i)] / 1.4142135623730951;
        sequence[i] = creal_T{v, v};
        subcarriers[i] = 16.0 * (i - half);
    }
}

void mappingMatrix(double n, coder::array<creal_T, 2>& p)
{
    constexpr double kP4[4][4] = {{1, -1, 1, 1}, {1, 1, -1, 1}, {1, 1, 1, -1}, {-1, 1, 1, 1}};
    if (n <= 4.0) {
        p.set_size(4, 4);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) p.at(r, c) = creal_T{kP4[r][c], 0.0};
        }
    } else if (n <= 6.0) {
        constexpr double kSign[6] = {1, -1, 1, 1, 1, -1};
        const creal_T w{0.5000000000000001, -0.8660254037844386};
        const creal_T w2{-0.4999999999999998, -0.8660254037844388};
        p.set_size(6, 6);
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c) {
                const int k = r * c;
                const creal_T v = k == 0 ? creal_T{1.0, 0.0} : k == 1 ? w : k == 2 ? w2 : power(w, k);
                p.at(r, c) = creal_T{kSign[c] * v.re, kSign[c] * v.im};
            }
        }
    } else {
        p.set_size(8, 8);
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                const double s = (r >= 4 && c >= 4) ? -1.0 : 1.0;
                p.at(r, c) = creal_T{s * kP4[r % 4][c % 4], 0.0};
            }
        }
    }
}

double vhtltfSequence(const coder::array<char, 2>& cbw, double numSTS, coder::array<double, 1>& sequence,
                      coder::array<creal_T, 2>& mapping)
{
    const std::string_view t = config::view(cbw);
    int n = 512;
    if (t == "CBW20" || t == "CBW2") n = 64;
    else if (t == "CBW40" || t == "CBW4") n = 128;
    else if (t == "CBW80" || t == "CBW8") n = 256;
    else if (t == "CBW1") n = 32;
    vhtltfOver(n, sequence);
    mappingMatrix(numSTS, mapping);
    return numDataLTFSymbols(numSTS);
}

double vhtltfSequence(const char cbw[5], double numSTS, double numESS, coder::array<double, 1>& sequence,
                      coder::array<creal_T, 2>& mapping, double& numExtensionLTFs)
{
    const std::string_view t(cbw, 5);
    const int n = t == "CBW20" ? 64 : t == "CBW40" ? 128 : t == "CBW80" ? 256 : 512;
    vhtltfOver(n, sequence);
    mappingMatrix(numSTS, mapping);
    numExtensionLTFs = numExtensionLTFSymbols(numESS);
    return numDataLTFSymbols(numSTS);
}

}  // namespace ZD::wlan::internal
