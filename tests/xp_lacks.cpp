// A program that imports a function of each DLL that Windows XP lacks, though it claims XP: the
// import check must refuse it, and name both.
#ifdef _WIN32
#define _WIN32_WINNT 0x0600
#include <cstdlib>
#include <windows.h>

int main()
{
    // GetTickCount64 came with Vista's KERNEL32.dll; _atoi_l with msvcr80.dll, not XP's msvcrt.
    const ULONGLONG ticks = GetTickCount64();
    return _atoi_l("0", nullptr) + static_cast<int>(ticks % 2U);
}
#endif
