// Stands in for person.exe beside release/run-person.cmd, for tests/launcher.sh: it writes the
// output code page of the console it runs in to code-page.txt beside itself, which tells the test
// what the launcher set before it started the program. Only the Windows build has it; elsewhere,
// where clang-tidy reads it with the Linux build's flags, it is empty.
#ifdef _WIN32

#include <windows.h>

#include <cstdlib>
#include <string>

int main()
{
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length == path.size()) {
        return EXIT_FAILURE;
    }
    path.resize(path.find_last_of(L'\\') + 1);
    // Written under another name, then renamed, so that the test never reads half a file.
    const std::wstring part = path + L"code-page.part";
    const std::wstring done = path + L"code-page.txt";
    const std::string code_page = std::to_string(GetConsoleOutputCP()) + "\n";

    HANDLE file = CreateFileW(
        part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return EXIT_FAILURE;
    }
    DWORD written = 0;
    const BOOL wrote =
        WriteFile(file, code_page.data(), static_cast<DWORD>(code_page.size()), &written, nullptr);
    const BOOL closed = CloseHandle(file);
    if (wrote == 0 || closed == 0 || written != code_page.size() ||
        MoveFileExW(part.c_str(), done.c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

#endif
