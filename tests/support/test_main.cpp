// Every test runs with the program's truncating arithmetic.
#include <gtest/gtest.h>

#include "platform/rounding.h"

int main(int argc, char** argv) {
  pn::UseTruncatingArithmetic();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
