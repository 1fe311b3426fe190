/*
 * Compares two families of steering-vector functions with a phase computed directly from the
 * geometry: one takes an azimuth and an elevation, the other an azimuth alone. Random positions go
 * through each function, and the result is held against closedForm to within 1e-13. The function
 * tables are indexed by element count, so their order is part of the test. Separate cases use
 * exact comparison for angles whose sine or cosine is 0 or 1, and check where NaN must appear.
 */
#include "baseband/dsp/steering_vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "baseband/dsp/precoding_steering_vectors.h"

namespace {

using namespace ZD::phased::internal;

// exp(+j 2 pi p . u) in long double, angles in degrees.
std::pair<double, double> closedForm(const double* p, double az, double el)
{
    // The degree factor is long double, so std::cos and std::sin pick their long double overloads,
    // and rounding to double happens only at the return. At azimuth 90 and elevation 0 the
    // direction is (0, 1, 0) up to rounding, which leaves a phase of 2 pi times y.
    const long double d = 3.141592653589793238462643383279502884L / 180;
    const long double ux = std::cos(el * d) * std::cos(az * d);
    const long double uy = std::cos(el * d) * std::sin(az * d);
    const long double uz = std::sin(el * d);
    const long double phi = 2 * 3.141592653589793238462643383279502884L * (p[0] * ux + p[1] * uy + p[2] * uz);
    return {static_cast<double>(std::cos(phi)), static_cast<double>(std::sin(phi))};
}

// Returns count coordinates, not count elements: the caller multiplies by the coordinates per
// element. A fixed seed gives the same values on each run, within two units of zero, so phases
// span several turns.
coder::array<double, 1> positions(int count, unsigned seed)
{
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-2, 2);
    coder::array<double, 1> p;
    p.set_size(count);
    for (double& v : p) v = u(g);
    return p;
}

TEST(SteeringVectors, EveryMemberMatchesTheClosedForm)
{
    using Member = void (*)(const coder::array<double, 1>&, const double*, coder::array<creal_T, 1>&);
    // Entry i handles i + 4 elements, from four up to sixteen. The array's element type selects
    // the coder::array overload of steeringvec, which shares its name with the pointer versions
    // called below.
    const Member members[] = {steeringvec, b_steeringvec, c_steeringvec, d_steeringvec, e_steeringvec,
                              f_steeringvec, g_steeringvec, h_steeringvec, i_steeringvec, j_steeringvec,
                              k_steeringvec, l_steeringvec, m_steeringvec};
    const double directions[][2] = {{0, 0}, {30, 10}, {-75, 45}, {90, 0}, {200, -60}, {12.5, 90}};
    for (int n = 1; n <= 16; ++n) {
        // Three coordinates per element, stored as x, y, z triples; the seed changes with n, so
        // each size sees other positions.
        const auto pos = positions(3 * n, 100u + n);
        for (const auto& ang : directions) {
            std::vector<creal_T> got(n);
            coder::array<creal_T, 1> arr;
            if (n == 1) {
                // One element comes back by value, and two or three go to a plain buffer that the
                // caller must have sized. From four on, the function sizes the output array
                // itself.
                got[0] = steeringvec(pos.data(), ang);
            } else if (n == 2) {
                steeringvec(pos.data(), ang, got.data());
            } else if (n == 3) {
                steeringvec(pos, ang, got.data());
            } else {
                // Forty exceeds the largest n, so a function that left the size alone would fail
                // the assertion below.
                arr.set_size(40);  // resized down to n
                members[n - 4](pos, ang, arr);
                ASSERT_EQ(arr.size(0), n);
                for (int k = 0; k < n; ++k) got[k] = arr[k];
            }
            for (int k = 0; k < n; ++k) {
                const auto want = closedForm(pos.data() + 3 * k, ang[0], ang[1]);
                EXPECT_NEAR(got[k].re, want.first, 1e-13) << n << " k=" << k;
                EXPECT_NEAR(got[k].im, want.second, 1e-13) << n << " k=" << k;
            }
        }
    }
}

// Expects exact equality, which holds only if the functions get exact zeros and ones at these
// angles rather than values merely close to them.
TEST(SteeringVectors, ExactAndNonFiniteCases)
{
    const double inf = std::numeric_limits<double>::infinity();
    double pos[6] = {0, 0.3, -1.2, 0, 0, 0};  // second element at the origin
    const double front[2] = {0, 0};
    creal_T sv[2];
    // Both angles are zero, so the direction is (1, 0, 0) and only x counts. Each x is 0, hence
    // the phase is exactly 0 and the result exactly 1 + 0i.
    steeringvec(pos, front, sv);
    for (const creal_T& v : sv) {
        EXPECT_EQ(v.re, 1.0);
        EXPECT_EQ(v.im, 0.0);
    }
    const double side[2] = {90, 0};
    // With the cosine of 90 degrees taken in rounded radians, about 6e-17, an x of 5 would add
    // about 2e-15 to the phase, enough to upset the exact comparison with 0.3 turns.
    pos[0] = 5;  // x does not count at azimuth 90
    steeringvec(pos, side, sv);
    EXPECT_EQ(sv[0].re, std::cos(0.3 * 6.283185307179586));
    EXPECT_EQ(sv[0].im, std::sin(0.3 * 6.283185307179586));
    const double a30[2] = {30, 20};
    // 390 is 30 plus a full turn. Bit-equal results require the turn to be taken off in degrees,
    // where it is exact, and not after scaling by pi.
    const double a390[2] = {390, 20};
    creal_T s30[2];
    creal_T s390[2];
    steeringvec(pos, a30, s30);
    steeringvec(pos, a390, s390);
    EXPECT_EQ(s30[0].re, s390[0].re);
    EXPECT_EQ(s30[0].im, s390[0].im);

    // Infinity times a zero sine is NaN, so the term may not be skipped just because its factor is
    // zero. The second element lies at the origin and must stay at 1, as elements do not affect
    // each other.
    pos[2] = inf;  // 0 * inf at elevation 0
    steeringvec(pos, front, sv);
    EXPECT_TRUE(std::isnan(sv[0].re) && std::isnan(sv[0].im));
    EXPECT_EQ(sv[1].re, 1.0);
    // A NaN azimuth makes the direction NaN, and zero times NaN is still NaN, so position zero
    // does not shield the first element.
    const double bad[2] = {NAN, 0};
    const double finite[6] = {0, 0, 0, 1, 2, 3};
    steeringvec(finite, bad, sv);
    EXPECT_TRUE(std::isnan(sv[0].re) && std::isnan(sv[1].im));  // even at the origin
}

TEST(PrecodingSteeringVectors, LayoutsReduceToTheFullPositions)
{
    const double az = 37.0;
    // Sixteen elements of each layout: y alone, (y, z) pairs and (x, y, z) triples. Smaller counts
    // read a prefix of the same data.
    const auto y = positions(16, 7u);
    const auto yz = positions(32, 8u);
    const auto xyz = positions(48, 9u);
    // Full (x, y, z) triples of each layout, for the reference.
    auto check = [&](const creal_T* got, int n, int rows) {
        // Here rows is the number of coordinates per element and picks the source array. At
        // elevation 0 the z factor is zero, so z leaves the expected value unchanged; a wrong
        // stride still shows, because it would take y from the wrong place.
        for (int k = 0; k < n; ++k) {
            double p[3] = {0, 0, 0};
            if (rows == 1) p[1] = y[k];
            if (rows == 2) {
                p[1] = yz[2 * k];
                p[2] = yz[2 * k + 1];
            }
            if (rows == 3) {
                p[0] = xyz[3 * k];
                p[1] = xyz[3 * k + 1];
                p[2] = xyz[3 * k + 2];
            }
            const auto want = closedForm(p, az, 0);
            EXPECT_NEAR(got[k].re, want.first, 1e-13) << rows << "/" << n << " k=" << k;
            EXPECT_NEAR(got[k].im, want.second, 1e-13) << rows << "/" << n << " k=" << k;
        }
    };
    // The single-element functions return by value; the one for y alone takes the coordinate
    // itself, not a pointer.
    creal_T one = ZD::steervec(y[0], az);
    check(&one, 1, 1);
    one = ZD::steervec(yz.data(), az);
    check(&one, 1, 2);
    one = ZD::b_steervec(xyz.data(), az);
    check(&one, 1, 3);
    // Sized for the largest count in this block; after a two-element call the third entry is
    // stale, and check does not read it.
    creal_T buf[3];
    ZD::steervec(y.data(), az, buf);
    check(buf, 2, 1);
    ZD::b_steervec(y.data(), az, buf);
    check(buf, 3, 1);
    ZD::c_steervec(yz.data(), az, buf);
    check(buf, 2, 2);
    ZD::d_steervec(yz.data(), az, buf);
    check(buf, 3, 2);
    ZD::e_steervec(xyz.data(), az, buf);
    check(buf, 2, 3);
    ZD::steervec(xyz, az, buf);
    check(buf, 3, 3);

    using PtrMember = void (*)(const double*, double, coder::array<creal_T, 1>&);
    using ArrMember = void (*)(const coder::array<double, 1>&, double, coder::array<creal_T, 1>&);
    // The same names appear in both one-coordinate tables, and the parameter type of each table
    // chooses the overload. The pointer versions cover 4 to 7 elements, the array versions 8 to
    // 16, hence the offsets n - 4 and n - 8.
    const PtrMember r1ptr[] = {ZD::steervec, ZD::b_steervec, ZD::c_steervec, ZD::d_steervec};
    const ArrMember r1arr[] = {ZD::steervec, ZD::b_steervec, ZD::c_steervec, ZD::d_steervec, ZD::e_steervec,
                               ZD::f_steervec, ZD::g_steervec, ZD::h_steervec, ZD::i_steervec};
    const ArrMember r2arr[] = {ZD::j_steervec, ZD::k_steervec, ZD::l_steervec, ZD::m_steervec, ZD::n_steervec,
                               ZD::o_steervec, ZD::p_steervec, ZD::q_steervec, ZD::r_steervec, ZD::s_steervec,
                               ZD::t_steervec, ZD::u_steervec, ZD::v_steervec};
    const ArrMember r3arr[] = {ZD::w_steervec, ZD::x_steervec, ZD::y_steervec, ZD::ab_steervec, ZD::bb_steervec,
                               ZD::cb_steervec, ZD::db_steervec, ZD::eb_steervec, ZD::fb_steervec,
                               ZD::gb_steervec, ZD::hb_steervec, ZD::ib_steervec, ZD::jb_steervec};
    // Shared by all the calls that follow, so the size checks also cover shrinking, as when a
    // sixteen-element result is followed by one of four.
    coder::array<creal_T, 1> out;
    for (int n = 4; n <= 7; ++n) {
        r1ptr[n - 4](y.data(), az, out);
        ASSERT_EQ(out.size(0), n);
        check(out.data(), n, 1);
    }
    for (int n = 8; n <= 16; ++n) {
        r1arr[n - 8](y, az, out);
        ASSERT_EQ(out.size(0), n);
        check(out.data(), n, 1);
    }
    for (int n = 4; n <= 16; ++n) {
        r2arr[n - 4](yz, az, out);
        ASSERT_EQ(out.size(0), n);
        check(out.data(), n, 2);
        r3arr[n - 4](xyz, az, out);
        ASSERT_EQ(out.size(0), n);
        check(out.data(), n, 3);
    }
}

TEST(PrecodingSteeringVectors, SpecialAzimuths)
{
    // Half a wavelength along the line of sight gives a phase of pi. The cosine is exactly -1,
    // while the sine of the double nearest pi is about 1.2e-16, so the test expects that value and
    // not zero.
    creal_T half = ZD::steervec(0.5, 90.0);
    EXPECT_EQ(half.re, -1.0);
    EXPECT_EQ(half.im, std::sin(3.141592653589793));
    creal_T zero = ZD::steervec(1.7, 0.0);
    EXPECT_EQ(zero.re, 1.0);
    EXPECT_EQ(zero.im, 0.0);
    const double onX[3] = {0.3, 0.0, 0.0};
    // Azimuth 180 turns x to -1, so 0.3 on the x axis gives a phase of minus 0.3 turns.
    creal_T back = ZD::b_steervec(onX, 180.0);
    EXPECT_NEAR(back.re, std::cos(-2 * M_PI * 0.3), 1e-15);
    EXPECT_NEAR(back.im, std::sin(-2 * M_PI * 0.3), 1e-15);
    // The 9 on the x axis must drop out entirely at 90 degrees, leaving a quarter turn from y.
    const double xy[3] = {9.0, 0.25, 0.0};
    creal_T side = ZD::b_steervec(xy, 90.0);
    EXPECT_EQ(side.re, std::cos(0.25 * 6.283185307179586));
    const auto p = positions(8, 3u);
    coder::array<creal_T, 1> a;
    coder::array<creal_T, 1> b;
    // -90 and 270 are the same direction and must agree bit for bit, so negative angles have to
    // reduce as exactly as large ones.
    ZD::steervec(p, -90.0, a);
    ZD::steervec(p, 270.0, b);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(a[k].re, b[k].re);
        EXPECT_EQ(a[k].im, b[k].im);
    }
    // The pair is (y, z). Only an azimuth is passed, yet z still enters with a factor of zero, so
    // an infinite z must turn the result into NaN.
    const double infZ[2] = {0.2, std::numeric_limits<double>::infinity()};
    creal_T nanOut = ZD::steervec(infZ, 30.0);
    EXPECT_TRUE(std::isnan(nanOut.re));
}

}  // namespace
