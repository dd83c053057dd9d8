// The main of the test programs: every test runs with a fresh temporary
// folder as the current folder.
#include <gtest/gtest.h>

#include "TempFolder.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ombrix::test::OwnCurrentFolder here;
    return RUN_ALL_TESTS();
}
