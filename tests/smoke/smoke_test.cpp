#include <gtest/gtest.h>

// Keeps the test runner honest while the tree is young: the toolchain builds
// and runs a C++20 test.
TEST(Toolchain, CompilesCpp20) {
  constexpr auto square = [](int x) consteval { return x * x; };
  EXPECT_EQ(square(7), 49);
}
