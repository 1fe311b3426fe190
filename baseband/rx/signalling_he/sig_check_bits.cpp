/*
 * Compares the first four CRC bits with the received ones, picking the CRC routine by the number
 * of covered bits.
 */
#include "baseband/rx/signalling_he/sig_check_bits.h"

#include "baseband/fec/bcc/crc8_sig.h"

namespace ZD::wlan::internal {

bool sigCheckFails(const signed char* covered, int count, const signed char* check)
{
    signed char crc[8];
    if (count == 42) {
        wlanCRCGenerate(covered, crc);
    } else if (count == 44) {
        b_wlanCRCGenerate(covered, crc);
    } else if (count == 22) {
        c_wlanCRCGenerate(covered, crc);
    } else {
        // A read-only view of the caller's bits.
        coder::array<signed char, 1> view;
        view.set(const_cast<signed char*>(covered), count);
        wlanCRCGenerate(view, crc);
    }
    for (int i = 0; i < 4; ++i) {
        if (crc[i] != check[i]) return true;
    }
    return false;
}

bool sigBlockFails(const coder::array<signed char, 1>& bits, int first, int count)
{
    // The four check bits count towards the length: first = 10 with count = 22 needs 36 bits. A
    // block that does not fit is reported as failed.
    if (first < 0 || first + count + 4 > bits.numel()) return true;
    return sigCheckFails(bits.data() + first, count, bits.data() + first + count);
}

}  // namespace ZD::wlan::internal
