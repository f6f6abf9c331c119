/*
 * Checks the lookup of strings by number and what the alert functions write to stderr.
 */
#include "host/user_strings.h"

#include <gtest/gtest.h>

namespace {

TEST(UserStrings, AreFoundFromFirstToLast)
{
    EXPECT_STREQ(GetString(0), "Quillory II V%d.%d");
    EXPECT_STREQ(GetString(5001), "Host");
    for (const int unknown : {-1, 999, 5002})
        EXPECT_EQ(GetString(unknown), nullptr) << unknown;
}

TEST(UserStrings, OnlyErrorsAreShownAndAsTheyStand)
{
    testing::internal::CaptureStderr();
    ErrorAlert(nullptr);
    // Used as a printf format, this text would read an argument that is not there.
    ErrorAlert("100%s");
    WarningAlert("warning");
    EXPECT_FALSE(ChoiceAlert("choice", "yes", "no"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "100%s\n");
}

}  // namespace
