// Where single-precision tanh reaches +-1: from this magnitude on the
// correctly rounded tanh is +-1 (9.0109...), and so is the project's own
// (float_hyperbolic.h).
#pragma once

namespace ZD::numeric::hyperbolic {

constexpr float kTanhIsOne = 0x1.205968p+3f;

}  // namespace ZD::numeric::hyperbolic
