/*
 * Holds the results of decoding a PPDU and files each user's MPDUs with a pass or fail flag. A
 * PPDU begins with start, which resets the users it will fill; PSDU bits then become octets, are
 * split if aggregated, checked against their FCS and appended. Storage is reused between PPDUs, so
 * numUsers and mpduCount say which entries are valid, not the array sizes.
 */
#include "baseband/rx/road/decoded_ppdu.h"

#include <algorithm>
#include <cstring>

void DecodedUser::clear()
{
    mcs = 0;
    numSTS = 0;
    scramblerState = 0;
    evm = 0;
    evmPerSymbol.set_size(1, 0);
    evmPerSubcarrier.set_size(0, 0);
    mpduCount = 0;
    csiSubcarriers.set_size(1, 0);
}

void DecodedPPDU::start(int count)
{
    numUsers = count;
    // The vector never shrinks: after four users, a PPDU with two leaves the last two entries with
    // their old results.
    if (users.size() < static_cast<std::size_t>(count)) {
        users.resize(static_cast<std::size_t>(count));
    }
    for (int u = 0; u < count; ++u) {
        users[static_cast<std::size_t>(u)].clear();
    }
    guardIntervalNs = 800;
    numESS = 0;
    residualCFO = 0;
    sfo = 0;
    fieldIndices.set_size(1, 0);
}

bool fcsPasses(MacFramingState& framing, std::span<const std::uint8_t> mpdu)
{
    // Without this test the unsigned size() - 4 would wrap for an MPDU shorter than its FCS.
    if (mpdu.size() < 4) {
        return false;
    }
    std::uint8_t fcs[4];
    appendFCSOctets(framing, mpdu.first(mpdu.size() - 4), std::span<std::uint8_t, 4>(fcs));
    return std::memcmp(fcs, mpdu.data() + mpdu.size() - 4, 4) == 0;
}

void appendMPDU(DecodedUser& user, std::span<const std::uint8_t> octets, bool failed)
{
    const int index = user.mpduCount++;
    if (user.mpdus.numel() <= index) {
        // Grown only: cells within the size keep their storage.
        user.mpdus.set_size(1, index + 1);
        user.mpduFailed.set_size(index + 1);
    }
    coder::array<unsigned char, 1>& bytes = user.mpdus[index].f1;
    bytes.set_size(static_cast<int>(octets.size()));
    if (!octets.empty()) {
        std::memcpy(bytes.data(), octets.data(), octets.size());
    }
    user.mpduFailed[index] = failed ? 1 : 0;
}

int storeAggregatedMPDUs(MacFramingState& framing, const ZD::coder::array<signed char, 1>& psduBits,
                         DelimiterVariant variant, DecodedUser& user, std::vector<std::uint8_t>& octets,
                         std::vector<MPDUExtent>& found)
{
    psduBitsToOctets(psduBits, octets);
    deaggregateAMPDU(framing, octets, variant, found);
    // Reset before the empty check, so a caller's fallback append lands in the first cell.
    user.mpduCount = 0;
    if (found.empty()) {
        return -1;
    }
    int good = 0;
    for (std::size_t k = 0; k < found.size(); ++k) {
        const std::span<const std::uint8_t> mpdu(octets.data() + found[k].offset, found[k].length);
        // A failed delimiter settles the flag without computing the FCS. Failed MPDUs are stored
        // too: three found with one bad give a count of 3 and a return of 2.
        const bool failed = found[k].delimiterFailed || !fcsPasses(framing, mpdu);
        appendMPDU(user, mpdu, failed);
        good += failed ? 0 : 1;
    }
    return good;
}

bool storeSingleMPDU(MacFramingState& framing, const ZD::coder::array<signed char, 1>& psduBits, DecodedUser& user,
                     std::vector<std::uint8_t>& octets)
{
    psduBitsToOctets(psduBits, octets);
    user.mpduCount = 0;
    const bool passes = fcsPasses(framing, octets);
    appendMPDU(user, octets, !passes);
    return passes;
}
