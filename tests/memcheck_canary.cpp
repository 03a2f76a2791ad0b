// Loses a block of memory, then exits with 0: only Valgrind's verdict can fail it.
#include <cstdlib>

int main(int argc, char** /*argv*/)
{
    // The leak: a block whose one value comes from argc, so that the compiler keeps it.
    // NOLINTBEGIN(cppcoreguidelines-owning-memory,clang-analyzer-cplusplus.NewDeleteLeaks)
    const int* const block = new int[1]{argc};
    return *block > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    // NOLINTEND(cppcoreguidelines-owning-memory,clang-analyzer-cplusplus.NewDeleteLeaks)
}
