#include "VekApi.h"

#include <gtest/gtest.h>

TEST(VekApi, VersionAnswers) {
    U8 major = 0, minor = 0, revision = 0;
    ASSERT_EQ(ApiSuccess, VekSdkVersion(&major, &minor, &revision));
    EXPECT_EQ(3, major);
}
