#include <gtest/gtest.h>

#include "fake_screen.h"

using namespace kemuret;
using namespace kemuret::testing;

TEST(Placeholder, Builds) { EXPECT_EQ(charCode('7'), 7); }
