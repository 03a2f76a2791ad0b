#include "standard_output.h"

#include "expected_messages.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

constexpr int standard_output = 1;

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error("standard output could not be " + what);
}

#ifdef _WIN32

unsigned long process_id()
{
    return static_cast<unsigned long>(_getpid());
}

// A new file for writing, as a file descriptor, or -1. With _wsopen_s, which MSVC has in place of
// the _wopen it deprecates.
int create(const std::filesystem::path& path)
{
    int descriptor = -1;
    if (_wsopen_s(&descriptor,
                  path.c_str(),
                  _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
                  _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0) {
        return -1;
    }
    return descriptor;
}

int duplicate(int descriptor)
{
    return _dup(descriptor);
}

int duplicate_onto(int descriptor, int onto)
{
    return _dup2(descriptor, onto);
}

void close_descriptor(int descriptor)
{
    _close(descriptor);
}

#else

unsigned long process_id()
{
    return static_cast<unsigned long>(getpid());
}

int create(const std::filesystem::path& path)
{
    const mode_t owner_reads_and_writes = S_IRUSR | S_IWUSR;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open(2) takes its mode so
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, owner_reads_and_writes);
}

int duplicate(int descriptor)
{
    return dup(descriptor);
}

int duplicate_onto(int descriptor, int onto)
{
    return dup2(descriptor, onto);
}

void close_descriptor(int descriptor)
{
    close(descriptor);
}

#endif

// Sends standard output to a file while it lives, then puts it back however the call ends, and
// removes the file.
class Redirection {
public:
    explicit Redirection(std::filesystem::path path) : path_(std::move(path))
    {
        // What stdout holds already belongs where it was going.
        static_cast<void>(std::fflush(stdout));
        const int file = create(path_);
        if (file == -1) {
            fail("sent to " + path_.string());
        }
        saved_ = duplicate(standard_output);
        const bool sent = saved_ != -1 && duplicate_onto(file, standard_output) != -1;
        close_descriptor(file);
        if (!sent) {
            if (saved_ != -1) {
                close_descriptor(saved_);
            }
            remove();
            fail("sent to " + path_.string());
        }
    }
    ~Redirection()
    {
        if (saved_ != -1) {
            put_back();
        }
        remove();
    }
    Redirection(const Redirection&) = delete;
    Redirection& operator=(const Redirection&) = delete;
    Redirection(Redirection&&) = delete;
    Redirection& operator=(Redirection&&) = delete;

    // Puts standard output back, and returns what reached the file.
    std::string finish()
    {
        if (!put_back()) {
            fail("put back");
        }
        return read_file(path_);
    }

private:
    bool put_back()
    {
        static_cast<void>(std::fflush(stdout));
        const bool back = duplicate_onto(saved_, standard_output) != -1;
        close_descriptor(saved_);
        saved_ = -1;
        return back;
    }

    void remove()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    std::filesystem::path path_;
    int saved_ = -1;
};

} // namespace

std::string written_to_standard_output(const std::function<void()>& call)
{
    Redirection redirection(std::filesystem::temp_directory_path() /
                            ("person-test-stdout-" + std::to_string(process_id())));
    call();
    return redirection.finish();
}
