/*
 * Packs the bits of a received PSDU into octets, walks them from delimiter to delimiter, and
 * writes out each MPDU found as hexadecimal text. The three named entry points differ just in the
 * rules they select; one shared routine packs, walks and formats in that order. The walk copies no
 * octets: it records offsets and lengths, so the packed octets have to stay unchanged until the
 * text is made. A status other than 0 can come with MPDUs, as when the last one is cut short.
 */
#include "baseband/rx/aggregation/ampdu_deaggregate.h"

#include "baseband/rx/aggregation/octet_packing.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint8_t kDelimiterSignature = 0x4E;
constexpr char kHexDigits[] = "0123456789ABCDEF";

struct VariantRules {
    // Also decides whether a zero-length delimiter with EOF set ends the walk.
    bool fourteenBitLength;
    // Caps salvaged runs only; a length read from a delimiter that passed its CRC is not held to
    // it.
    std::size_t longestSalvaged;
    bool singleEOFStops;  // an EOF MPDU that is the first one found ends the walk
};

VariantRules rulesOf(DelimiterVariant v)
{
    switch (v) {
    case DelimiterVariant::HT:
        return {false, 4095, false};
    case DelimiterVariant::VHT:
        return {true, 11454, true};
    case DelimiterVariant::HEEHT:
        break;
    }
    return {true, 11454, false};
}

bool signatureAt(std::span<const std::uint8_t> o, std::size_t p) { return o[p + 3] == kDelimiterSignature; }

}  // namespace

ZD::wlanMACDecodeStatus deaggregateAMPDU(MacFramingState& framing, std::span<const std::uint8_t> o,
                                         DelimiterVariant variant, std::vector<MPDUExtent>& found)
{
    found.clear();
    const std::size_t n = o.size();
    if (n < 18) {
        return kPSDUTooShort;
    }
    const VariantRules rules = rulesOf(variant);
    // The delimiter's bits and its checked header live on the stack.
    double delimiterStore[24];
    ZD::coder::array<double, 1> delimiterBits;
    delimiterBits.set(delimiterStore, 24);
    double headerStore[16];
    ZD::coder::array<double, 1> header;
    header.set(headerStore, 16);
    ZD::wlanMACDecodeStatus status = 0;
    std::size_t p = 0;
    // Keeps four octets readable at p, which signatureAt and the bit loop rely on without a check
    // of their own.
    while (p + 4 <= n) {
        if (!signatureAt(o, p)) {
            p += 4;
            continue;
        }
        // Least significant bit first: element 12 is bit 4 of the second octet. The signature
        // octet stays out of the CRC check.
        for (int k = 0; k < 24; ++k) {
            delimiterBits[k] = (o[p + k / 8] >> (k % 8)) & 1;
        }
        const bool crcFailed = checkDelimiterCRC(framing, delimiterBits, header) != 0;
        const std::size_t s = p + 4;
        if (crcFailed) {
            std::size_t q = s;
            std::size_t span = 0;
            // The length field cannot be used after a failed CRC, so the run up to the next
            // signature stands in for it. If none follows, the n % 4 octets that the steps of four
            // miss are added: with n = 103 and s = 4 the loop counts 96, and 3 more reach the end.
            while (q + 4 <= n && !signatureAt(o, q)) {
                q += 4;
                span += 4;
            }
            if (q + 4 >= n) {
                span += n % 4;
            }
            const std::size_t len = std::min(span, rules.longestSalvaged);
            if (len >= 14 && s + len <= n) {
                found.push_back({s, len, true});
                p = s + len;
            } else {
                p = s;
            }
            continue;
        }
        const bool eof = (o[p] & 1) != 0;
        // Octets 0x40, 0x06 give 4 + 96 = 100. In the 14-bit form bits 2 and 3 of the first octet
        // are the top two bits, so 0x44, 0x06 gives 4196.
        std::size_t length = (std::size_t{o[p]} >> 4) | (std::size_t{o[p + 1]} << 4);
        if (rules.fourteenBitLength) {
            length |= (std::size_t{(o[p] >> 2) & 1U} << 12) | (std::size_t{(o[p] >> 3) & 1U} << 13);
        }
        // A zero length carries no MPDU: the walk steps over the delimiter alone, or stops if it
        // marks EOF padding.
        if (length == 0) {
            if (rules.fourteenBitLength && eof) {
                break;
            }
            p = s;
            continue;
        }
        if (s + length <= n) {
            found.push_back({s, length, false});
            // The size is tested after the push, so 1 means this MPDU is the first. A salvaged one
            // before it counts too and keeps the walk going.
            if (rules.singleEOFStops && eof && found.size() == 1) {
                break;
            }
            // Skips the padding to a multiple of four: length 101 advances by 104, while the outer
            // remainder makes length 100 advance by 100, not 104.
            p = s + length + (4 - length % 4) % 4;
            continue;
        }
        // Keeps what is there of an MPDU that runs past the end; that is zero octets when its
        // delimiter is the last thing in the PSDU.
        found.push_back({s, n - s, false});
        status = kLastMPDUTruncated;
        break;
    }
    // Has to precede all_of, which is true for an empty list.
    if (found.empty()) {
        return kNoMPDUFound;
    }
    const bool everyFlagged =
        std::all_of(found.begin(), found.end(), [](const MPDUExtent& e) { return e.delimiterFailed; });
    return everyFlagged ? kEveryDelimiterFailed : status;
}

void psduBitsToOctets(const ZD::coder::array<signed char, 1>& bits, std::vector<std::uint8_t>& octets)
{
    const std::size_t n = static_cast<std::size_t>(bits.numel()) / 8;
    octets.resize(n);
    ZD::wlan::internal::bestOctetPacking()(bits.data(), n, octets.data());
}

void fastDec2Hex(ZuvevuriruZedudored* /*inst*/, const ZD::coder::array<double, 2>& octets,
                 ZD::coder::array<char, 2>& text)
{
    const int n = octets.numel();
    text.set_size(n, 2);
    for (int i = 0; i < n; ++i) {
        const auto v = static_cast<long long>(std::round(octets[i]));
        // The text is column-major, so the low digit lies n elements after the high one: octet 167
        // at i = 1 of n = 3 puts 'A' in element 1 and '7' in element 4. The masks keep the index
        // inside the digit table.
        text[i] = kHexDigits[(v >> 4) & 15];
        text[i + n] = kHexDigits[v & 15];
    }
}

namespace {

ZD::wlanMACDecodeStatus deaggregateToText(ZuvevuriruZedudored* inst, const ZD::coder::array<signed char, 1>& bits,
                                          DelimiterVariant variant, ZD::coder::array<ZD::cell_wrap_211, 2>& mpdus,
                                          ZD::coder::array<bool, 2>& delimiterFailures)
{
    mpdus.set_size(1, 0);
    delimiterFailures.set_size(1, 0);
    std::vector<std::uint8_t> octets;
    psduBitsToOctets(bits, octets);
    std::vector<MPDUExtent> found;
    // The status does not gate what follows: truncated and salvaged MPDUs are still turned into
    // text, and the outputs stay 1 x 0 when nothing was found.
    const ZD::wlanMACDecodeStatus status = deaggregateAMPDU(macFramingState(inst), octets, variant, found);
    const int k = static_cast<int>(found.size());
    mpdus.set_size(1, k);
    delimiterFailures.set_size(1, k);
    ZD::coder::array<double, 2> values;
    for (int i = 0; i < k; ++i) {
        values.set_size(1, static_cast<int>(found[i].length));
        for (std::size_t j = 0; j < found[i].length; ++j) {
            values[static_cast<int>(j)] = octets[found[i].offset + j];
        }
        fastDec2Hex(inst, values, mpdus[i].f1);
        delimiterFailures[i] = found[i].delimiterFailed;
    }
    return status;
}

}  // namespace

ZD::wlanMACDecodeStatus wlanAMPDUDeaggregate_mod(ZuvevuriruZedudored* inst,
                                                 const ZD::coder::array<signed char, 1>& bits,
                                                 ZD::coder::array<ZD::cell_wrap_211, 2>& mpdus,
                                                 ZD::coder::array<bool, 2>& delimiterFailures)
{
    return deaggregateToText(inst, bits, DelimiterVariant::HT, mpdus, delimiterFailures);
}

ZD::wlanMACDecodeStatus b_wlanAMPDUDeaggregate_mod(ZuvevuriruZedudored* inst,
                                                   const ZD::coder::array<signed char, 1>& bits,
                                                   ZD::coder::array<ZD::cell_wrap_211, 2>& mpdus,
                                                   ZD::coder::array<bool, 2>& delimiterFailures)
{
    return deaggregateToText(inst, bits, DelimiterVariant::VHT, mpdus, delimiterFailures);
}

ZD::wlanMACDecodeStatus c_wlanAMPDUDeaggregate_mod(ZuvevuriruZedudored* inst,
                                                   const ZD::coder::array<signed char, 1>& bits,
                                                   ZD::coder::array<ZD::cell_wrap_211, 2>& mpdus,
                                                   ZD::coder::array<bool, 2>& delimiterFailures)
{
    return deaggregateToText(inst, bits, DelimiterVariant::HEEHT, mpdus, delimiterFailures);
}
