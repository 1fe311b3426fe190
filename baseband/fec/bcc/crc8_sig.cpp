#include "baseband/fec/bcc/crc8_sig.h"

#include <cmath>

namespace ZD::wlan::internal {

namespace {

class Crc8 {
public:
    void feed(int bit)
    {
        const int top = (reg_ >> 7) & 1;
        reg_ = (top == bit) ? ((reg_ << 1) & 0xFF) : ((((reg_ ^ 0x03) << 1) + 1) & 0xFF);
    }

    void write(signed char* crc) const
    {
        const int out = reg_ ^ 0xFF;
        for (int i = 0; i < 8; ++i) crc[i] = static_cast<signed char>((out >> (7 - i)) & 1);
    }

private:
    int reg_ = 0xFF;
};

void generate(const signed char* bits, int count, signed char* crc)
{
    Crc8 c;
    for (int i = 0; i < count; ++i) c.feed(bits[i]);
    c.write(crc);
}

}  // namespace

void wlanCRCGenerate(const coder::array<signed char, 1>& bits, signed char* crc)
{
    generate(bits.data(), bits.numel(), crc);
}

void wlanCRCGenerate(const coder::array<signed char, 2>& bits, signed char* crc)
{
    const int rows = bits.size(0);
    const int cols = bits.size(1);
    const int count = (rows == 0 || cols == 0) ? 0 : (rows > cols ? rows : cols);
    generate(bits.data(), count, crc);
}

void wlanCRCGenerate(const coder::array<double, 1>& bits, signed char* crc)
{
    Crc8 c;
    for (int i = 0; i < bits.numel(); ++i) {
        const double r = std::round(bits[i]);
        // Values other than 0 and 1 (and NaN) act as feedback bits, like the int8 forms.
        c.feed(r == 0.0 ? 0 : (r == 1.0 ? 1 : 2));
    }
    c.write(crc);
}

void wlanCRCGenerate(const signed char* bits, signed char* crc) { generate(bits, 42, crc); }

void b_wlanCRCGenerate(const signed char* bits, signed char* crc) { generate(bits, 44, crc); }

void c_wlanCRCGenerate(const signed char* bits, signed char* crc) { generate(bits, 22, crc); }

bool wlanCRCDetect(const signed char* bits, signed char* covered)
{
    for (int i = 0; i < 34; ++i) covered[i] = bits[i];
    signed char crc[8];
    generate(bits, 34, crc);
    for (int i = 0; i < 8; ++i) {
        if (crc[i] != bits[34 + i]) return true;
    }
    return false;
}

}  // namespace ZD::wlan::internal
