/*
 * Computes the phase factor at each antenna element for one direction. steeringVectorCore does the
 * arithmetic; the steeringvec overloads and their lettered forms fix the element count and the
 * kind of output, and those that fill an array go through toArray. No form checks the length of
 * pos, so the caller must supply three coordinates for each element of the form it picks.
 */
#include "baseband/dsp/steering_vectors.h"

#include <cmath>
#include <limits>

#include "baseband/numeric/scalar_math.h"
#include "baseband/numeric/shape_helpers.h"

namespace ZD::phased::internal {

namespace {

void toArray(const coder::array<double, 1>& pos, int n, const double ang[2], coder::array<creal_T, 1>& sv)
{
    // Sized before its data pointer is taken, since set_size may move the storage.
    sv.set_size(n);
    steeringVectorCore(pos.data(), n, ang, sv.data());
}

}  // namespace

void steeringVectorCore(const double* pos, int n, const double ang[2], creal_T* out)
{
    // b_cosd and b_sind put the result in their argument, hence a fresh copy of the angle for each
    // call.
    double ce = ang[1];
    b_cosd(ce);
    double ca = ang[0];
    b_cosd(ca);
    double sa = ang[0];
    b_sind(sa);
    double se = ang[1];
    b_sind(se);
    const double a = -ce * ca;
    const double b = -ce * sa;
    for (int k = 0; k < n; ++k) {
        // t is minus the projection on the direction, and the factor -2 pi below turns the sign
        // back. With pos (0.5, 0, 0) and both angles 0, t is -0.5 and phi is pi, which gives about
        // -1 + 0j.
        const double t = (a * pos[3 * k] + b * pos[3 * k + 1]) - se * pos[3 * k + 2];
        if (std::isfinite(t)) {
            const double phi = t * -6.283185307179586;
            out[k] = {std::cos(phi), std::sin(phi)};
        } else {
            // A non-finite coordinate spoils its own element alone, while a NaN angle reaches t of
            // every element.
            const double nan = std::numeric_limits<double>::quiet_NaN();
            out[k] = {nan, nan};
        }
    }
}

creal_T steeringvec(const double pos[3], const double ang[2])
{
    creal_T sv;
    steeringVectorCore(pos, 1, ang, &sv);
    return sv;
}

void steeringvec(const double pos[6], const double ang[2], creal_T sv[2]) { steeringVectorCore(pos, 2, ang, sv); }

void steeringvec(const coder::array<double, 1>& pos, const double ang[2], creal_T sv[3])
{
    steeringVectorCore(pos.data(), 3, ang, sv);
}

// This array form is for 4 elements; only the type of sv tells it from the 3-element overload
// above.
void steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 4, ang, sv);
}

void b_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 5, ang, sv);
}

void c_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 6, ang, sv);
}

void d_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 7, ang, sv);
}

void e_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 8, ang, sv);
}

void f_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 9, ang, sv);
}

void g_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 10, ang, sv);
}

void h_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 11, ang, sv);
}

void i_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 12, ang, sv);
}

void j_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 13, ang, sv);
}

void k_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 14, ang, sv);
}

void l_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 15, ang, sv);
}

void m_steeringvec(const coder::array<double, 1>& pos, const double ang[2], coder::array<creal_T, 1>& sv)
{
    toArray(pos, 16, ang, sv);
}

}  // namespace ZD::phased::internal
