/*
 * Switches the calling thread's floating-point rounding mode to truncation.
 */
#include "platform/rounding.h"

#include <cfenv>

namespace pn {

void UseTruncatingArithmetic() { std::fesetround(FE_TOWARDZERO); }

}  // namespace pn
