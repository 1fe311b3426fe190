// The max-log arithmetic of the vector kernels on vectors of any width.
// Included by a kernel's file after its instruction set is opened: the
// function is then compiled for that set, one copy per file (internal
// linkage), so that no file's copy runs on a processor without its set.
#pragma once

namespace ZD::comm::internal::qam {

namespace {

// The max-log values of the lanes from the symbol's coordinates (re, im, in
// every lane) and the levels of the nearest zeros (x0, z0) and ones (x1,
// z1): (dr1 dr1 + di1 di1) - (dr0 dr0 + di0 di0) with single multiplies, adds
// and subtractions, as squaredDistance computes each distance.
template <class Vector>
inline Vector maxLogLanes(Vector re, Vector im, Vector x0, Vector z0, Vector x1, Vector z1)
{
    const Vector dr1 = re - x1, di1 = im - z1, dr0 = re - x0, di0 = im - z0;
    return (dr1 * dr1 + di1 * di1) - (dr0 * dr0 + di0 * di0);
}

}  // namespace

}  // namespace ZD::comm::internal::qam
