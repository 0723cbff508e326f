// Entry point of every test binary: a real application object on the offscreen
// platform, so the tests drive real widgets without a display. Test discovery runs
// the binaries at build time without CTest's environment, hence the default here.
#include "app/KronaltApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    KronaltApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
