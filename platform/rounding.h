// The whole program computes with rounding toward zero: every store of a
// computed real into a 32-bit float and every real-to-integer conversion
// truncates. Intermediates are computed in long double (the x87 extended
// format on x86-64), stored into float. Called once at start-up.
#pragma once

namespace pn {

void UseTruncatingArithmetic();

}  // namespace pn
