// A test program whose test crashes: the run must fail even if Wine reports success.
#include <gtest/gtest.h>

TEST(Rig, CrashesInsideATest) {
    volatile int* p = nullptr;
    *p = 1;
}
