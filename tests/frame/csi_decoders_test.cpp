/*
 * Builds raw CSI buffers from formulas, runs them through the IWL5300, QCA9300 and Intel MVM
 * decoders, and compares the decoded arrays with values recomputed from the same formulas. The
 * helpers write values in the raw order of the device, while `at` reads the column-major result,
 * so a misplaced or misaligned value appears as a mismatch. Dimensions are asserted before the
 * element loops because `at` does no bounds check. Further tests pass lengths and counts that do
 * not fit together and expect std::runtime_error, and the last one pins the order that
 * sort_indexes returns.
 */
#include "frame/csi.h"
#include "frame/csi_raw_unpack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PF = PacketFormatEnum;
using CBW = ChannelBandwidthEnum;

// Appends values bit by bit, least significant bit first within each byte.
class BitWriter {
public:
    // The bit position carries over between calls, so values straddle bytes. After a 3-bit put,
    // the low five bits of an 8-bit value fill the rest of byte 0 and its top three open byte 1. A
    // fresh zero byte is pushed whenever the position reaches a multiple of 8. `bits` must not
    // exceed 32, the width of `value`.
    void put(uint32_t value, unsigned bits)
    {
        for (unsigned i = 0; i < bits; ++i, ++bit_) {
            if (bit_ % 8 == 0) bytes_.push_back(0);
            if ((value >> i) & 1U) bytes_.back() |= static_cast<uint8_t>(1U << (bit_ % 8));
        }
    }
    // Pads with zero bytes up to `padTo` but never truncates, so a caller that needs an exact
    // length has to compare the size itself.
    std::vector<uint8_t> bytes(std::size_t padTo = 0) const
    {
        std::vector<uint8_t> b = bytes_;
        if (b.size() < padTo) b.resize(padTo, 0);
        return b;
    }

private:
    std::vector<uint8_t> bytes_;
    std::size_t bit_ = 0;
};

// Column-major lookup with the tone running fastest and the fourth index fixed at 0. With
// dimensions {30, 2, 3, 1}, tone 4 of stream 1 and chain 2 is value 4 + 30 * (1 + 2 * 2) = 154.
std::complex<float> at(const CSI& csi, std::size_t tone, std::size_t stream, std::size_t chain)
{
    const auto& d = csi.CSIArray.dimensions;
    return csi.CSIArray.values[tone + d[0] * (stream + d[1] * chain)];
}

// Distinct signed 8-bit components for every (tone, raw chain, stream).
int8_t iwlReal(int t, int j, int s) { return static_cast<int8_t>(t * 4 - 60 + j * 2 + s); }
// For 30 tones, three chains and two streams the real part stays within -60..61 and the imaginary
// part within -72..100, so neither cast wraps. Larger counts need new factors.
int8_t iwlImag(int t, int j, int s) { return static_cast<int8_t>(100 - t * 3 - j * 37 - s * 11); }

// Writes tone by tone, then by chain, then by stream, real part before imaginary. A tone takes 3 +
// 16 * chains * streams bits, so one chain and one stream need 30 * 19 = 570 bits, which round up
// to 72 bytes.
std::vector<uint8_t> iwl5300Raw(int streams, int chains, std::size_t padTo)
{
    BitWriter w;
    for (int t = 0; t < 30; ++t) {
        // The pattern is non-zero so that a decoder that fails to skip these bits reads visibly
        // wrong values.
        w.put(0b101, 3);  // gap bits carry no value
        for (int j = 0; j < chains; ++j)
            for (int s = 0; s < streams; ++s) {
                w.put(static_cast<uint8_t>(iwlReal(t, j, s)), 8);
                w.put(static_cast<uint8_t>(iwlImag(t, j, s)), 8);
            }
    }
    return w.bytes(padTo);
}

TEST(CSIDecodersTest, IWL5300PlacesEveryChainAtItsAntennaRank)
{
    struct Case {
        uint8_t numRx;
        // For the cases with several chains, the ranks equal antSel read as two-bit fields from
        // the low end: 9 is 0b001001 and gives 1, 2, 0; 18 is 0b010010 and gives 2, 0, 1.
        uint8_t antSel;
        std::vector<int> rankOfRawChain;  // antenna order of the raw chains
    };
    const std::vector<Case> cases = {
        {3, 9, {1, 2, 0}},   // antennas 2, 3, 1
        {3, 18, {2, 0, 1}},  // antennas 3, 1, 2
        {3, 36, {0, 1, 2}},  // antennas 1, 2, 3
        {2, 1, {1, 0}},      // antennas 2, 1
        {1, 9, {0}},         // one chain: no permutation
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("antSel " + std::to_string(c.antSel) + " numRx " + std::to_string(c.numRx));
        const int streams = 2;
        // 372 bytes for three chains and two streams: 30 tones of 99 bits.
        const std::size_t length = 12 + 60 * streams * c.numRx;
        const auto raw = iwl5300Raw(streams, c.numRx, length);
        // Guards the length formula: `bytes` would return a longer vector if the encoder wrote
        // more. The 12 is 30 * 3 gap bits = 11.25 bytes rounded up, the 60 is 30 tones of two
        // bytes.
        ASSERT_EQ(raw.size(), length);
        // One stream is declared although the buffer holds two. The dimensions expected below
        // therefore require the stream count to come from the length, not from the declared
        // number.
        const auto csi = CSI::fromIWL5300(raw.data(), static_cast<uint32_t>(raw.size()), 1, c.numRx, 30, CBW::CBW_20, 0, c.antSel);
        ASSERT_EQ(csi->CSIArray.dimensions, (std::vector<int64_t>{30, streams, c.numRx, 1}));
        EXPECT_EQ(csi->CSIArray.majority, SignalMatrixStorageMajority::ColumnMajor);
        // Raw chain j is looked up at its rank, not at column j; with antSel 9, raw chain 0 must
        // appear in column 1.
        for (int t = 0; t < 30; ++t)
            for (int j = 0; j < c.numRx; ++j)
                for (int s = 0; s < streams; ++s)
                    ASSERT_EQ(at(*csi, t, s, c.rankOfRawChain[j]), std::complex<float>(iwlReal(t, j, s), iwlImag(t, j, s)))
                        << "tone " << t << " raw chain " << j << " stream " << s;
        EXPECT_EQ(csi->antSel, c.antSel);
        EXPECT_EQ(csi->numESS, 1);  // two streams in the data, one declared
        EXPECT_EQ(csi->rawCSIData, raw);
    }
}

TEST(CSIDecodersTest, IWL5300Fields)
{
    const auto raw = iwl5300Raw(1, 1, 72);
    const auto csi = CSI::fromIWL5300(raw.data(), 72, 1, 1, 30, CBW::CBW_40, -1, 0);
    EXPECT_EQ(csi->deviceType, ZuvevuriruDeviceType::IWL5300);
    EXPECT_EQ(csi->rawFormatRevision, 0x34);
    EXPECT_EQ(csi->packetFormat, PF::PacketFormat_HT);
    EXPECT_EQ(csi->numTones, 30);
    EXPECT_EQ(csi->numCSI, 1);
    EXPECT_EQ(csi->numESS, 0);
    // One declared stream gives one offset: 32 us at 40 MHz is 1280 samples.
    EXPECT_EQ(csi->timingOffsets, std::vector<uint32_t>{1280});
    ASSERT_EQ(csi->subcarrierIndices.size(), 30U);
    EXPECT_EQ(csi->subcarrierIndices.front(), -59);  // -58 shifted by -1
    EXPECT_EQ(csi->subcarrierIndices.back(), 57);
    // Decoding alone leaves the magnitudes empty; removeCSDAndInterpolateCSI is what fills them.
    EXPECT_TRUE(csi->magnitudeArray.values.empty());
    EXPECT_EQ(csi->magnitudeArray.majority, SignalMatrixStorageMajority::Undefined);

    // At 80 MHz there is no subcarrier list for this NIC, yet the values must still be decoded.
    // Callers cannot assume that the list is as long as the tone dimension.
    const auto wide = CSI::fromIWL5300(raw.data(), 72, 1, 1, 30, CBW::CBW_80, 0, 0);
    EXPECT_TRUE(wide->subcarrierIndices.empty());
    EXPECT_EQ(at(*wide, 29, 0, 0), std::complex<float>(iwlReal(29, 0, 0), iwlImag(29, 0, 0)));
}

TEST(CSIDecodersTest, IWL5300RefusesBuffersShorterThanTheirLayout)
{
    // Larger than any length passed below, so the declared length is what gets refused while the
    // memory behind it exists.
    const std::vector<uint8_t> raw(400, 0xA5);
    struct Case {
        uint32_t length;
        uint8_t numTx, numRx;
    };
    // The minimum is 12 + 60 * numTx * numRx bytes: 72, 132 and 372 for the shapes tested one byte
    // below it. The last case needs just 252 of its 372 bytes, so the length check would let it
    // pass and the chain limit has to stop it.
    const std::vector<Case> cases = {
        {0, 1, 1}, {5, 1, 1}, {11, 1, 1},  // shorter than the gap bits: no wrap-around
        {71, 1, 1},                        // one byte short of one stream
        {131, 2, 1},                       // two streams declared, one present
        {371, 2, 3},
        {72, 1, 0},                        // no receive chain
        {372, 1, 4},                       // more chains than the NIC has
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_THROW(CSI::fromIWL5300(raw.data(), c.length, c.numTx, c.numRx, 30, CBW::CBW_20, 0, 0), std::runtime_error);
    }
    EXPECT_THROW(parseIWL5300CSIData(raw.data(), 71, 1, 1, 0), std::runtime_error);
    // Six chains would need 12 + 360 = 372 bytes and fit into 400, so this too depends on the
    // chain limit.
    EXPECT_THROW(parseIWL5300CSIData(raw.data(), 400, 1, 6, 0), std::runtime_error);
    // Exactly the minimum length is accepted, which fixes the boundary from the other side.
    EXPECT_NO_THROW(parseIWL5300CSIData(raw.data(), 72, 1, 1, 0));
}

// 10-bit two's complement.
uint32_t tenBits(int v) { return static_cast<uint32_t>(v) & 0x3FFU; }

// Both components cover the full ten-bit range -512..511. The factors 37 and 53 are odd, so a
// component does not repeat within 1024 consecutive elements; the largest case here has 2 * 2 *
// 114 = 456.
int qcaReal(int e) { return (e * 37) % 1024 - 512; }
int qcaImag(int e) { return 511 - (e * 53) % 1024; }

// The imaginary part goes first, and an element takes 20 bits, so two elements fill five bytes. 56
// elements give 140 bytes and 114 give 285.
std::vector<uint8_t> qca9300Raw(int elements, std::size_t padTo)
{
    BitWriter w;
    for (int e = 0; e < elements; ++e) {
        w.put(tenBits(qcaImag(e)), 10);
        w.put(tenBits(qcaReal(e)), 10);
    }
    return w.bytes(padTo);
}

TEST(CSIDecodersTest, QCA9300UnpacksTenBitPairsChainFastest)
{
    struct Case {
        CBW cbw;
        uint8_t numTx, numRx, numTones;
        uint32_t length;
    };
    // Lengths are whole streams of 56 or 114 tones times the stream and chain counts. The 55-tone
    // case writes 138 bytes and is padded to 140.
    const std::vector<Case> cases = {
        {CBW::CBW_20, 1, 1, 56, 140},
        {CBW::CBW_20, 2, 3, 56, 140 * 6},
        {CBW::CBW_40, 2, 2, 114, 285 * 4},
        {CBW::CBW_20, 1, 1, 55, 140},  // odd element count: the last one stays 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numTx) + "x" + std::to_string(c.numRx) + "x" + std::to_string(c.numTones));
        const int elements = c.numTx * c.numRx * c.numTones;
        const auto raw = qca9300Raw(elements, c.length);
        const auto csi = CSI::fromQCA9300(raw.data(), c.length, c.numTx, c.numRx, c.numTones, c.cbw, 0);
        ASSERT_EQ(csi->CSIArray.dimensions, (std::vector<int64_t>{c.numTones, c.numTx, c.numRx, 1}));
        // Splits the running element number into its indices, chain fastest, then stream, then
        // tone. For 2x3, element 10 is tone 10 / 6 = 1, stream (10 / 3) % 2 = 1 and chain 10 % 3 =
        // 1.
        for (int e = 0; e < elements; ++e) {
            const int tone = e / (c.numTx * c.numRx);
            const int stream = (e / c.numRx) % c.numTx;
            const int chain = e % c.numRx;
            // Elements are unpacked in pairs, so the last of an odd count has no partner and is
            // expected to remain zero although the buffer holds data for it.
            const bool lastOfOdd = elements % 2 == 1 && e == elements - 1;
            const std::complex<float> expected = lastOfOdd ? std::complex<float>(0, 0)
                                                           : std::complex<float>(qcaReal(e), qcaImag(e));
            ASSERT_EQ(at(*csi, tone, stream, chain), expected) << "element " << e;
        }
        EXPECT_EQ(csi->deviceType, ZuvevuriruDeviceType::QCA9300);
        EXPECT_EQ(csi->numESS, 0);
        // The list follows the bandwidth, not numTones: the 55-tone case also gets 56 indices.
        EXPECT_EQ(csi->subcarrierIndices.size(), c.cbw == CBW::CBW_20 ? 56U : 114U);
    }

    // The one bit set is bit 9, the sign bit of the first ten-bit field. That field is the
    // imaginary part, hence the expected pair 0 and -512.
    const std::vector<uint8_t> minimal = {0x00, 0x02, 0x00, 0x00, 0x00};
    std::vector<uint8_t> raw = minimal;
    raw.resize(140, 0);
    const auto csi = CSI::fromQCA9300(raw.data(), 140, 1, 1, 56, CBW::CBW_20, 3);
    EXPECT_EQ(at(*csi, 0, 0, 0), std::complex<float>(0, -512));
    EXPECT_EQ(csi->subcarrierIndices.front(), -25);
    EXPECT_EQ(csi->antSel, 0);
}

TEST(CSIDecodersTest, QCA9300RefusesShortBuffersAndUnknownBandwidths)
{
    const std::vector<uint8_t> raw(600, 0x5A);
    struct Case {
        uint32_t length;
        uint8_t numTx, numRx, numTones;
        CBW cbw;
    };
    // At 20 bits per element, 200 tones would need 500 bytes. The CBW_80 entry has a fitting
    // length, so the bandwidth is the reason for its refusal.
    const std::vector<Case> cases = {
        {139, 1, 1, 56, CBW::CBW_20},  // no whole stream
        {140, 2, 1, 56, CBW::CBW_20},  // two streams declared
        {284, 1, 1, 114, CBW::CBW_40},
        {140, 1, 1, 200, CBW::CBW_20},  // more tones than bytes
        {140, 1, 0, 56, CBW::CBW_20},
        {140, 1, 1, 56, CBW::CBW_80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_THROW(CSI::fromQCA9300(raw.data(), c.length, c.numTx, c.numRx, c.numTones, c.cbw, 0), std::runtime_error);
    }
    // EXPECT_THROW cannot look at the message, so the exception is caught by hand to compare its
    // text.
    try {
        CSI::fromQCA9300(raw.data(), 140, 1, 1, 56, CBW::CBW_160, 0);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Unsupported CBW for pilot index computation.");
    }
}

// Intel MVM values: int16 imaginary then int16 real; the real part encodes
// the raw tone position, the imaginary part the stream and chain.
std::vector<uint8_t> mvmRaw(int numTx, int numRx, int numTones)
{
    std::vector<uint8_t> out;
    // Low byte first; a negative value is stored in two's complement, so -1 becomes 0xFF 0xFF.
    const auto put16 = [&](int v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    };
    // The tone runs fastest, then the stream, then the chain. At four bytes a value the buffer has
    // 4 * numTx * numRx * numTones bytes, the exact length the decoder insists on.
    for (int r = 0; r < numRx; ++r)
        for (int s = 0; s < numTx; ++s)
            for (int n = 0; n < numTones; ++n) {
                put16(-(s + 10 * r));
                put16(n);
            }
    return out;
}

TEST(CSIDecodersTest, IntelMVMDropsPilotsAndGapTones)
{
    // Pilots of the standard tone plans, as subcarrier numbers.
    const std::vector<int> ht20Pilots = {-21, -7, 7, 21};
    const std::vector<int> vht160Pilots = {-231, -203, -167, -139, -117, -89, -53, -25,
                                           25, 53, 89, 117, 139, 167, 203, 231};
    struct Case {
        const char* name;
        PF format;
        CBW cbw;
        uint8_t revision;
        uint16_t rawTones;
        std::size_t expectedKept;
        bool expectDataList;
    };
    // Whether tones are dropped depends on revision as well as count: 498 raw tones shrink to 468
    // at revision 83 but all stay at 66. Of those 30 dropped tones, 16 are the pilots listed above
    // and 14 belong to the gap. Counts that match no known layout are kept whole.
    const std::vector<Case> cases = {
        {"HT20 full band", PF::PacketFormat_HT, CBW::CBW_20, 60, 56, 52, true},
        {"VHT160 with gap, revision 83", PF::PacketFormat_VHT, CBW::CBW_160, 83, 498, 468, true},
        {"VHT160 with gap, revision 66", PF::PacketFormat_VHT, CBW::CBW_160, 66, 498, 498, false},
        {"HE160 with gap, revision 83", PF::PacketFormat_HESU, CBW::CBW_160, 83, 2020, 1960, true},
        {"HT20 data tones only, revision 83", PF::PacketFormat_HT, CBW::CBW_20, 83, 52, 52, true},
        {"HT20 unknown layout", PF::PacketFormat_HT, CBW::CBW_20, 60, 50, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int numTx = 2, numRx = 1;
        const auto raw = mvmRaw(numTx, numRx, c.rawTones);
        const auto csi = CSI::fromIWLMVM(raw.data(), static_cast<uint32_t>(raw.size()), c.revision, numTx, numRx, c.rawTones,
                                         c.format, c.cbw, 0, true, 0);
        ASSERT_EQ(csi->CSIArray.dimensions, (std::vector<int64_t>{static_cast<int64_t>(c.expectedKept), numTx, numRx, 1}));
        EXPECT_EQ(csi->numTones, c.expectedKept);
        EXPECT_EQ(csi->rawFormatRevision, c.revision);
        EXPECT_EQ(csi->packetFormat, c.format);
        if (c.expectDataList) {
            EXPECT_EQ(csi->subcarrierIndices.size(), c.expectedKept);
            for (int16_t k : csi->subcarrierIndices) {
                const auto& pilots = c.cbw == CBW::CBW_20 ? ht20Pilots : vht160Pilots;
                // The pilot tables cover HT and VHT, so for HE-SU just the size of the list is
                // checked.
                if (c.format != PF::PacketFormat_HESU) {
                    EXPECT_EQ(std::count(pilots.begin(), pilots.end(), k), 0) << k;
                }
            }
        }
        // Stream 1 holds the same tones as stream 0.
        for (std::size_t t = 0; t < c.expectedKept; ++t) {
            // The real part is the raw tone position, so equal real parts prove that the same
            // positions were dropped in both streams. The imaginary part of stream 1, -(1 + 10 *
            // 0), shows that no value slipped over from stream 0.
            ASSERT_EQ(at(*csi, t, 0, 0).real(), at(*csi, t, 1, 0).real());
            ASSERT_EQ(at(*csi, t, 1, 0).imag(), -1.0F);
        }
    }

    // HT20: the values kept are exactly those of the non-pilot positions.
    const auto raw = mvmRaw(1, 1, 56);
    const auto csi = CSI::fromIWLMVM(raw.data(), 224, 60, 1, 1, 56, PF::PacketFormat_HT, CBW::CBW_20, -1, true, 0);
    std::vector<float> expectedPositions;
    for (int n = 0; n < 56; ++n) {
        // Maps a raw position to its subcarrier and skips DC: position 27 is -1 and position 28 is
        // 1. The pilots thus sit at positions 7, 21, 34 and 48, which leaves 52.
        const int k = n < 28 ? n - 28 : n - 27;
        if (std::find(ht20Pilots.begin(), ht20Pilots.end(), k) == ht20Pilots.end())
            expectedPositions.push_back(static_cast<float>(n));
    }
    std::vector<float> kept;
    for (const auto& v : csi->CSIArray.values) kept.push_back(v.real());
    EXPECT_EQ(kept, expectedPositions);
    EXPECT_EQ(csi->subcarrierIndices.front(), -29);  // shifted by the offset
    EXPECT_EQ(static_cast<uint16_t>(csi->deviceType), 0);
}

TEST(CSIDecodersTest, IntelMVMRefusesMismatchedLengths)
{
    const auto raw = mvmRaw(1, 1, 56);
    struct Case {
        uint32_t length;
        uint8_t numTx, numRx;
        uint16_t numTones;
    };
    // One byte either side of 224 is refused, since the length must match exactly. With zero
    // streams or chains the product is 0 and equals the given length, so these counts need a check
    // of their own. The last case demands a product wider than 32 bits.
    const std::vector<Case> cases = {
        {223, 1, 1, 56},
        {225, 1, 1, 56},
        {0, 0, 1, 56},
        {0, 1, 0, 56},
        // 4 x 255 x 255 x 16513 wraps to 64004 in 32 bits.
        {64004, 255, 255, 16513},
    };
    std::vector<uint8_t> big(64004, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // `raw` has 224 bytes; longer lengths switch to `big`, which is sized for the largest
        // case, so the declared range is backed by memory.
        const uint8_t* data = c.length > raw.size() ? big.data() : raw.data();
        try {
            CSI::fromIWLMVM(data, c.length, 60, c.numTx, c.numRx, c.numTones, PF::PacketFormat_HT, CBW::CBW_20, 0, true, 0);
            // Non-fatal, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Incorrect Intel MVM-based CSI data format.");
        }
    }
    // The length is right for one stream, one chain and 56 tones; the format alone causes the
    // refusal.
    EXPECT_THROW(CSI::fromIWLMVM(raw.data(), 224, 60, 1, 1, 56, PF::PacketFormat_HEMU, CBW::CBW_20, 0, true, 0),
                 std::runtime_error);
}

TEST(CSIDecodersTest, SortIndexesIsStable)
{
    // The result lists source positions in ascending order of value: the smallest, 1, sits at
    // position 1, so the list starts with 1. In the next line the two fives keep their order, 0
    // before 2.
    EXPECT_EQ(sort_indexes(std::vector<uint8_t>{3, 1, 2}), (std::vector<uint64_t>{1, 2, 0}));
    EXPECT_EQ(sort_indexes(std::vector<uint64_t>{5, 1, 5, 0}), (std::vector<uint64_t>{3, 1, 0, 2}));
    EXPECT_TRUE(sort_indexes(std::vector<uint8_t>{}).empty());
}

}  // namespace
