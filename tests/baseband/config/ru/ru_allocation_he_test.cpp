/*
 * Checks the HE RU allocation look-up against a table written out in this file, then the functions
 * that combine one code per 20 MHz subchannel into the RUs of a whole channel. Small helpers
 * expand the table's text columns and build expected lists. The counting functions that return
 * users without listing RUs are held to the same totals as the full look-ups. Further tests cover
 * codes without a row, contradictory wide-RU codes, the optional centre 26-tone RUs and the mask
 * of punctured subchannels.
 */
#include "baseband/config/ru/ru_allocation_he.h"
#include "../config_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace zdtest;

namespace {

// The RU Allocation subfield table: RU sizes, indices within the 20 MHz
// subchannel and users per RU. In the users column "y" is the low three bits
// of the code plus 1, "A"/"B" are bits 3..2 / 1..0 plus 1 and "C"/"D" bits
// 5..3 / 2..0 plus 1.
struct AllocationRow {
    // Both ends are inclusive. All codes of the range share sizes and indices and can differ only
    // in the users column.
    int first;
    int last;
    const char* sizes;
    const char* indices;
    const char* users;
    // The expected return value, which is not always the length of the lists: code 113 lists a
    // 242-tone entry yet counts 0 RUs, while 114 and 115 count 1 RU with 0 users.
    double numRUs;
};

// The ranges must follow each other without gap or overlap from 0 to 223, since the test below
// counts the codes it visits.
const AllocationRow kAllocationTable[] = {
    {0, 0, "26 26 26 26 26 26 26 26 26", "1 2 3 4 5 6 7 8 9", "1 1 1 1 1 1 1 1 1", 9},
    {1, 1, "26 26 26 26 26 26 26 52", "1 2 3 4 5 6 7 4", "1 1 1 1 1 1 1 1", 8},
    {2, 2, "26 26 26 26 26 52 26 26", "1 2 3 4 5 3 8 9", "1 1 1 1 1 1 1 1", 8},
    {3, 3, "26 26 26 26 26 52 52", "1 2 3 4 5 3 4", "1 1 1 1 1 1 1", 7},
    {4, 4, "26 26 52 26 26 26 26 26", "1 2 2 5 6 7 8 9", "1 1 1 1 1 1 1 1", 8},
    {5, 5, "26 26 52 26 26 26 52", "1 2 2 5 6 7 4", "1 1 1 1 1 1 1", 7},
    {6, 6, "26 26 52 26 52 26 26", "1 2 2 5 3 8 9", "1 1 1 1 1 1 1", 7},
    {7, 7, "26 26 52 26 52 52", "1 2 2 5 3 4", "1 1 1 1 1 1", 6},
    {8, 8, "52 26 26 26 26 26 26 26", "1 3 4 5 6 7 8 9", "1 1 1 1 1 1 1 1", 8},
    {9, 9, "52 26 26 26 26 26 52", "1 3 4 5 6 7 4", "1 1 1 1 1 1 1", 7},
    {10, 10, "52 26 26 26 52 26 26", "1 3 4 5 3 8 9", "1 1 1 1 1 1 1", 7},
    {11, 11, "52 26 26 26 52 52", "1 3 4 5 3 4", "1 1 1 1 1 1", 6},
    {12, 12, "52 52 26 26 26 26 26", "1 2 5 6 7 8 9", "1 1 1 1 1 1 1", 7},
    {13, 13, "52 52 26 26 26 52", "1 2 5 6 7 4", "1 1 1 1 1 1", 6},
    {14, 14, "52 52 26 52 26 26", "1 2 5 3 8 9", "1 1 1 1 1 1", 6},
    {15, 15, "52 52 26 52 52", "1 2 5 3 4", "1 1 1 1 1", 5},
    {16, 23, "52 52 106", "1 2 2", "1 1 y", 3},
    {24, 31, "106 52 52", "1 3 4", "y 1 1", 3},
    {32, 39, "26 26 26 26 26 106", "1 2 3 4 5 2", "1 1 1 1 1 y", 6},
    {40, 47, "26 26 52 26 106", "1 2 2 5 2", "1 1 1 1 y", 5},
    {48, 55, "52 26 26 26 106", "1 3 4 5 2", "1 1 1 1 y", 5},
    {56, 63, "52 52 26 106", "1 2 5 2", "1 1 1 y", 4},
    {64, 71, "106 26 26 26 26 26", "1 5 6 7 8 9", "y 1 1 1 1 1", 6},
    {72, 79, "106 26 26 26 52", "1 5 6 7 4", "y 1 1 1 1", 5},
    {80, 87, "106 26 52 26 26", "1 5 3 8 9", "y 1 1 1 1", 5},
    {88, 95, "106 26 52 52", "1 5 3 4", "y 1 1 1", 4},
    {96, 111, "106 106", "1 2", "A B", 2},
    {112, 112, "52 52 52 52", "1 2 3 4", "1 1 1 1", 4},
    {113, 113, "242", "1", "0", 0},
    {114, 114, "484", "1", "0", 1},
    {115, 115, "996", "1", "0", 1},
    {116, 127, "0", "0", "0", 0},
    {128, 191, "106 26 106", "1 5 2", "C 1 D", 3},
    {192, 199, "242", "1", "y", 1},
    {200, 207, "484", "1", "y", 1},
    {208, 215, "996", "1", "y", 1},
    {216, 223, "1992", "1", "y", 1},
};

// Expands one text column for a given code. Code 150 with "C 1 D" has bits 5..3 equal to 2 and
// bits 2..0 equal to 6, giving 3, 1 and 7 users. Code 105 with "A B" gives 3 and 2. Any other word
// must be a plain number, as std::stod throws on the rest.
std::vector<double> numbers(const char* list, int code)
{
    std::vector<double> out;
    std::istringstream in(list);
    std::string word;
    while (in >> word) {
        if (word == "y") out.push_back((code & 7) + 1);
        else if (word == "A") out.push_back(((code >> 2) & 3) + 1);
        else if (word == "B") out.push_back((code & 3) + 1);
        else if (word == "C") out.push_back(((code >> 3) & 7) + 1);
        else if (word == "D") out.push_back((code & 7) + 1);
        else out.push_back(std::stod(word));
    }
    return out;
}

TEST(HERUAllocationLUT, EveryCodeMatchesTheRUAllocationTable)
{
    int covered = 0;
    for (const AllocationRow& row : kAllocationTable) {
        for (int code = row.first; code <= row.last; ++code, ++covered) {
            coder::array<double, 2> sizes, indices, users;
            // Starts at a value no look-up should return, so an output left unwritten fails the
            // comparison.
            double numUsers = -1;
            const double numRUs = ZD::wlan::internal::heRUAllocationLUT(code, sizes, indices, users, numUsers);
            const std::vector<double> expectedUsers = numbers(row.users, code);
            EXPECT_EQ(values(sizes), numbers(row.sizes, code)) << code;
            EXPECT_EQ(values(indices), numbers(row.indices, code)) << code;
            EXPECT_EQ(values(users), expectedUsers) << code;
            EXPECT_EQ(numRUs, row.numRUs) << code;
            // The total is derived from the table row itself and then checks both the look-up's
            // user output and the separate counting function.
            double sum = 0;
            for (double u : expectedUsers) sum += u;
            EXPECT_EQ(numUsers, sum) << code;
            EXPECT_EQ(ZD::wlan::internal::heRUAllocationUsers(code), sum) << code;
        }
    }
    // Guards the table rather than the look-up: a row dropped or a range widened by mistake would
    // change the number of codes visited.
    EXPECT_EQ(covered, 224);
}

TEST(HERUAllocationLUT, ValuesWithoutARowHaveNoRU)
{
    // Values past the last row, negative values and NaN all yield a single size of 0 and no users.
    // 254.9 shows that a fraction does not bring such a value back into the table.
    for (double code : {224.0, 255.0, 254.9, -1.0, 300.0, std::nan("")}) {
        coder::array<double, 2> sizes, indices, users;
        double numUsers = -1;
        EXPECT_EQ(ZD::wlan::internal::heRUAllocationLUT(code, sizes, indices, users, numUsers), 0.0) << code;
        EXPECT_EQ(values(sizes), std::vector<double>{0});
        EXPECT_EQ(numUsers, 0.0);
        EXPECT_EQ(ZD::wlan::internal::heRUAllocationUsers(code), 0.0) << code;
    }
    coder::array<double, 2> sizes, indices, users;
    double numUsers;
    // Fractions are accepted when the value cut toward zero has a row: -0.5 gives the nine RUs of
    // code 0, and 16.7 falls in the range 16 to 23 with its three RUs.
    EXPECT_EQ(ZD::wlan::internal::heRUAllocationLUT(-0.5, sizes, indices, users, numUsers), 9.0);
    EXPECT_EQ(ZD::wlan::internal::heRUAllocationLUT(16.7, sizes, indices, users, numUsers), 3.0);
}

// The lower and upper flags request the centre 26-tone RUs of the two 80 MHz halves. Expected
// lists and numUsers include those RUs.
struct InfoCase {
    std::vector<double> codes;
    bool lower;
    bool upper;
    std::vector<double> indices;
    std::vector<double> sizes;
    std::vector<double> users;
    double numUsers;
};

// Counts in steps of one with both ends included, so range(1, 9) has nine values; a first above
// last gives an empty list.
std::vector<double> range(double first, double last)
{
    std::vector<double> v;
    for (double x = first; x <= last; ++x) v.push_back(x);
    return v;
}

std::vector<double> repeat(double value, std::size_t n)
{
    return std::vector<double>(n, value);
}

// Takes the first list by value so that it can be extended and returned without changing the
// caller's.
std::vector<double> join(std::vector<double> a, const std::vector<double>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds the 1-by-N row the allocation functions take, one code per 20 MHz subchannel in channel
// order.
coder::array<double, 2> codeRow(const std::vector<double>& codes)
{
    coder::array<double, 2> r;
    r.set_size(1, static_cast<int>(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) r[static_cast<int>(i)] = codes[i];
    return r;
}

TEST(HEAllocationInfo, RUsOverTheWholeChannel)
{
    const std::vector<double> seven115(7, 115);
    // A wide RU appears once, with the users of all its subchannels added: 208 to 211 give 1 + 2 +
    // 3 + 4 = 10 on one 996-tone RU. Codes 114 and 115 add none, so the order of 200 and 114 does
    // not matter. 26-tone indices skip 19 and, in the upper half, 19 + 37 = 56; when requested,
    // these centre RUs come last, after all the others.
    const std::vector<InfoCase> cases = {
        {{0}, false, false, range(1, 9), repeat(26, 9), repeat(1, 9), 9},
        {{0, 0, 0, 0}, false, false, join(range(1, 18), range(20, 37)), repeat(26, 36), repeat(1, 36), 36},
        {{0, 0, 0, 0}, true, false, join(join(range(1, 18), range(20, 37)), {19}), repeat(26, 37), repeat(1, 37), 37},
        {{200, 114}, false, false, {1}, {484}, {1}, 1},
        {{114, 200}, false, false, {1}, {484}, {1}, 1},
        {{201, 202}, false, false, {1}, {484}, {5}, 5},
        {{200, 114, 200, 114}, false, false, {1, 2}, {484, 484}, {1, 1}, 2},
        {{114, 114}, false, false, {1}, {484}, {0}, 0},
        {{114, 114, 0, 0}, false, false, range(20, 37), repeat(26, 18), repeat(1, 18), 18},
        {{113, 192}, false, false, {2}, {242}, {1}, 1},
        {{208, 115, 115, 115}, false, false, {1}, {996}, {1}, 1},
        {{208, 209, 210, 211}, false, false, {1}, {996}, {10}, 10},
        {{115, 115, 115, 115}, false, false, {1}, {996}, {0}, 0},
        {join({216}, seven115), false, false, {1}, {1992}, {1}, 1},
        {{216, 217, 115, 115, 115, 115, 115, 115}, false, false, {1}, {1992}, {3}, 3},
        {{115, 115, 115, 115, 0, 0, 0, 0}, false, false, join({1}, join(range(38, 55), range(57, 74))),
         join({996}, repeat(26, 36)), join({0}, repeat(1, 36)), 36},
        {{0, 0, 0, 0, 0, 0, 0, 0}, true, true, join(join(join(range(1, 18), range(20, 55)), range(57, 74)), {19, 56}),
         repeat(26, 74), repeat(1, 74), 74},
    };
    for (const InfoCase& c : cases) {
        coder::array<double, 2> indices, sizes, users;
        double numRUs = -1;
        // The order is fixed: element 0 is the lower half, element 1 the upper.
        const bool centre[2] = {c.lower, c.upper};
        const double numUsers =
            ZD::wlan::internal::heAllocationInfo(codeRow(c.codes), centre, indices, sizes, users, numRUs);
        EXPECT_EQ(values(indices), c.indices) << c.codes[0] << " x" << c.codes.size();
        EXPECT_EQ(values(sizes), c.sizes) << c.codes[0] << " x" << c.codes.size();
        EXPECT_EQ(values(users), c.users) << c.codes[0] << " x" << c.codes.size();
        EXPECT_EQ(numUsers, c.numUsers);
        // RUs without users count too: {114, 114} yields one RU and zero users.
        EXPECT_EQ(numRUs, static_cast<double>(c.indices.size()));
        // The count without rows: the users of the RUs, the centre ones aside.
        const double centreUsers = (c.lower ? 1.0 : 0.0) + (c.upper ? 1.0 : 0.0);
        EXPECT_EQ(ZD::wlan::internal::heAllocationUsers(codeRow(c.codes)), c.numUsers - centreUsers);
    }
}

// Wide-RU codes beside codes of another size in their partner subchannels
// cannot describe a PPDU: no RU (and no fractional RU index) comes out.
TEST(HEAllocationInfo, InconsistentAllocationsAreInvalid)
{
    // A 484-tone code needs a matching partner, a 996-tone code four agreeing subchannels and a
    // 1992-tone code eight. Each row but the last breaks this in one place; {0, 0, 0} has valid
    // codes but a channel of three subchannels. A single conflict empties the whole result,
    // including the RUs that would have been fine alone.
    const std::vector<std::vector<double>> invalid = {
        {0, 200},
        {113, 200},
        {0, 0, 0, 208},
        {216, 115, 115, 115, 115, 115, 115, 208},
        {208, 115, 0, 115},
        {0, 0, 0},
    };
    for (const std::vector<double>& codes : invalid) {
        coder::array<double, 2> indices, sizes, users;
        double numRUs = -1;
        EXPECT_EQ(ZD::wlan::internal::b_heAllocationInfo(codeRow(codes), indices, sizes, users, numRUs), 0.0);
        EXPECT_EQ(numRUs, 0.0);
        EXPECT_EQ(indices.numel(), 0);
        EXPECT_EQ(ZD::wlan::internal::heAllocationUsers(codeRow(codes)), 0.0);
    }
}

// Runs the form without centre flags, the one with a two-element array and the one with a flag row
// of variable length on the same codes. The first two must agree when no centre RU is requested.
TEST(HEAllocationInfo, TheThreeFormsAgreeWithoutCentreRUs)
{
    coder::array<bool, 2> flags;
    // One element only, although there are two possible centre RUs: the function has to treat the
    // absent upper flag as not requested.
    flags.set_size(1, 1);
    flags[0] = true;
    const bool none[2] = {false, false};
    for (const std::vector<double>& codes : {std::vector<double>{0, 0, 0, 0}, std::vector<double>{17}}) {
        coder::array<double, 2> i1, s1, u1, i2, s2, u2, i3, s3, u3;
        double r1, r2, r3;
        const double n1 = ZD::wlan::internal::b_heAllocationInfo(codeRow(codes), i1, s1, u1, r1);
        const double n2 = ZD::wlan::internal::heAllocationInfo(codeRow(codes), none, i2, s2, u2, r2);
        const double n3 = ZD::wlan::internal::c_heAllocationInfo(codeRow(codes), flags, i3, s3, u3, r3);
        EXPECT_EQ(n1, n2);
        EXPECT_EQ(values(i1), values(i2));
        // The short flag row requests only the lower centre RU.
        EXPECT_EQ(n3, n1 + 1);
        // The centre RU is appended at the end with index 19 and one user, even for the single
        // code 17, whose own users are 1 + 1 + 2 = 4.
        EXPECT_EQ(i3[i3.numel() - 1], 19.0);
    }
}

// Checks which 20 MHz subchannels are reported as punctured for a row of codes.
TEST(MUPunctureMask, MarksEmptyAndUnassignedSubchannels)
{
    struct Case {
        std::vector<double> codes;
        std::vector<bool> mask;
    };
    // Code 113 marks its subchannel, and 114 marks a pair when both halves hold it; next to 192 it
    // marks nothing. Rows of one or two codes stay unmarked even when all are 113. In the last
    // case five codes give a mask of only four entries, so the mask length need not equal the
    // number of codes.
    const Case cases[] = {
        {{113}, {false}},
        {{113, 113}, {false, false}},
        {{113, 192, 192, 192}, {true, false, false, false}},
        {{114, 114, 192, 192}, {true, true, false, false}},
        {{114, 192, 114, 192}, {false, false, false, false}},
        {{113, 192, 192, 192, 192, 113, 192, 192}, {true, false, false, false, false, true, false, false}},
        {{192, 192, 192, 192, 113}, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        coder::array<bool, 2> mask;
        ZD::wlan::internal::muPunctureMask(codeRow(c.codes), mask);
        EXPECT_EQ(values(mask), c.mask);
    }
}

}  // namespace
