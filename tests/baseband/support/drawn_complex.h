// A complex value made of two random draws, taken in a written order.
//
// `std::complex<double>(g(rng), g(rng))` leaves the order of the two draws to
// the compiler, and compilers differ (GCC draws the second argument first on
// x86-64 and the first first on aarch64), so such a value lands its noise on
// the other component depending on the build. Here the imaginary part is
// drawn first and the real part second: the order every recorded result and
// reference hash of the tests was made with.
#pragma once

#include <complex>

namespace drawn {

// `draw()` called twice, imaginary part first; each result converted to T.
template <class T, class Draw>
std::complex<T> complexOf(Draw&& draw)
{
    const T im = static_cast<T>(draw());
    const T re = static_cast<T>(draw());
    return {re, im};
}

// Two draws of the distribution `d` from `rng`, imaginary part first.
template <class T, class Distribution, class Generator>
std::complex<T> complexOf(Distribution& d, Generator& rng)
{
    return complexOf<T>([&] { return d(rng); });
}

}  // namespace drawn
