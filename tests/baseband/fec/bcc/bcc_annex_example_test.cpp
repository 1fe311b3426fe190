// The standard's worked example of a 36 Mbit/s packet: the SIGNAL field and the
// first DATA symbol through the encoder and the interleaver, and back.
#include "baseband/fec/bcc/bcc_decode.h"
#include "baseband/fec/bcc/bcc_encoder.h"
#include "baseband/fec/bcc/interleaver_bcc.h"
#include "baseband/fec/bcc/interleaver_bcc_deinterleave.h"

#include "../fec_test_support.h"

#include <gtest/gtest.h>

namespace {

using fec_test::column;
using fec_test::readBitTable;
using fec_test::values;

// Makes a matrix of one column, the shape the interleaver takes.
coder::array<signed char, 2> asMatrix(const std::vector<signed char>& bits)
{
    coder::array<signed char, 2> m;
    m.set_size(static_cast<int>(bits.size()), 1);
    for (std::size_t i = 0; i < bits.size(); ++i) m[static_cast<int>(i)] = bits[i];
    return m;
}

// Soft values carry the bit in their sign: 0 becomes +1 and 1 becomes -1.
std::vector<float> asSoft(const std::vector<signed char>& bits)
{
    std::vector<float> out;
    for (signed char b : bits) out.push_back(b ? -1.0f : 1.0f);
    return out;
}

// Undoes asSoft by sign alone; a value of exactly zero would read as bit 0.
std::vector<signed char> rounded(const std::vector<float>& v)
{
    std::vector<signed char> out;
    for (float x : v) out.push_back(x < 0 ? 1 : 0);
    return out;
}

TEST(AnnexExample, SignalFieldEncodesAndInterleavesToTheTables)
{
    const std::vector<signed char> signal = readBitTable("G7.txt");
    const std::vector<signed char> encoded = readBitTable("G8.txt");
    const std::vector<signed char> interleaved = readBitTable("G9.txt");
    // Rate 1/2 turns the 24 bits into 48, and interleaving only reorders them. Checking the sizes
    // first stops the test if a table did not load in full.
    ASSERT_EQ(signal.size(), 24u);
    ASSERT_EQ(encoded.size(), 48u);
    ASSERT_EQ(interleaved.size(), 48u);

    coder::array<signed char, 1> coded;
    ZD::wlanBCCEncode(column(signal), coded);
    EXPECT_EQ(values(coded), encoded);

    // BPSK: 48 coded bits per symbol, 16 columns, 3 rows.
    coder::array<signed char, 2> out;
    ZD::wlan::internal::bccInterleaveCore(asMatrix(encoded), 1, 48, 16, 3, 0, out);
    EXPECT_EQ(values(out), interleaved);

    coder::array<float, 1> deinterleaved;
    // Starts from the table's bits and not from the output above, so an interleaver error cannot
    // cancel out in the reverse step.
    ZD::wlanBCCDeinterleave(column(asSoft(interleaved)), deinterleaved);
    EXPECT_EQ(rounded(values(deinterleaved)), encoded);

    coder::array<signed char, 1> decoded;
    ZD::b_wlanBCCDecode(deinterleaved, decoded);
    EXPECT_EQ(values(decoded), signal);
    // The hard decoder takes the bits themselves as 0.0 and 1.0, unlike the soft one, which takes
    // signs.
    std::vector<float> hard(encoded.begin(), encoded.end());
    ZD::wlanBCCDecode(column(hard), decoded);
    EXPECT_EQ(values(decoded), signal);
}

TEST(AnnexExample, FirstDataSymbolEncodesAndInterleavesToTheTables)
{
    const std::vector<signed char> scrambled = readBitTable("G16.txt");
    const std::vector<signed char> coded = readBitTable("G18.txt");
    const std::vector<signed char> interleaved = readBitTable("G21.txt");
    ASSERT_EQ(scrambled.size(), 144u);
    ASSERT_EQ(coded.size(), 192u);
    ASSERT_EQ(interleaved.size(), 192u);

    // 16-QAM at rate 3/4: the first 144 data bits fill the first symbol's 192 coded bits.
    coder::array<double, 1> pattern;
    // The encoder doubles the 144 bits to 288, and the rate 3/4 pattern keeps four of every six,
    // which leaves 192.
    ZD::wlan::internal::bccEncodeParameters(0.75, pattern);
    coder::array<signed char, 2> encoded;
    ZD::convenc(column(scrambled), pattern, encoded);
    EXPECT_EQ(values(encoded), coded);

    coder::array<signed char, 2> out;
    // Four coded bits per subcarrier, with 16 columns of 12 rows making up the 192 bits.
    ZD::wlan::internal::bccInterleaveCore(asMatrix(coded), 4, 192, 16, 12, 0, out);
    EXPECT_EQ(values(out), interleaved);

    coder::array<float, 1> deinterleaved;
    // This overload is told the symbol's coded bit count; the SIGNAL field used the one without
    // it.
    ZD::wlanBCCDeinterleave(column(asSoft(interleaved)), 192, deinterleaved);
    EXPECT_EQ(rounded(values(deinterleaved)), coded);

    coder::array<signed char, 1> decoded;
    // Decodes the deinterleaver's output, so the receive steps are checked as a chain, with the
    // rate given so that the punctured positions can be filled in.
    ZD::b_wlanBCCDecode(deinterleaved, 0.75, decoded);
    EXPECT_EQ(values(decoded), scrambled);
}

}  // namespace
