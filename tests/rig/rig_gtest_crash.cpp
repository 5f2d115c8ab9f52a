// A test program whose tests misbehave: the run must fail even if Wine reports success.
#include <gtest/gtest.h>

#include <cstdlib>

TEST(Rig, CrashesInsideATest) {
    volatile int* p = nullptr;
    *p = 1;
}

// Ends the program with status 0 before the summary.
TEST(Rig, ExitsInsideATest) {
    std::exit(0);
}
