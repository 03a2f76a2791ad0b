#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool& tests_returned()
{
    static bool returned = false;
    return returned;
}

// CTest reads only a test's exit status. Code under test that ends the process itself, with
// std::exit(0) say, would end it before its test could fail, and pass.
void fail_if_the_tests_did_not_return()
{
    if (!tests_returned()) {
        static_cast<void>(
            std::fputs("The test process ended before its test did: the code under test ended it "
                       "(std::exit, say).\n",
                       stderr));
        static_cast<void>(std::fflush(stderr));
        std::_Exit(EXIT_FAILURE);
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (std::atexit(fail_if_the_tests_did_not_return) != 0) {
        return EXIT_FAILURE;
    }
    const int status = RUN_ALL_TESTS();
    tests_returned() = true;
    return status;
}
