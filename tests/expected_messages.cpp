#include "expected_messages.h"

#include "messages_utf8.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <ios>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

namespace {

[[noreturn]] void fail(const std::string& what)
{
    throw std::runtime_error("tests/messages.txt: " + what);
}

#ifdef _WIN32

std::string gbk_from_utf8(const std::string& utf8)
{
    const int utf8_size = static_cast<int>(utf8.size());
    const int wide_size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), utf8_size, nullptr, 0);
    if (wide_size == 0) {
        fail("not UTF-8: " + utf8);
    }
    std::wstring wide(static_cast<std::size_t>(wide_size), L'\0');
    MultiByteToWideChar(
        CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), utf8_size, wide.data(), wide_size);
    // No best fit: a character that code page 936 lacks is an error, not a look-alike.
    const UINT code_page_936 = 936;
    BOOL lost = FALSE;
    const int gbk_size = WideCharToMultiByte(
        code_page_936, WC_NO_BEST_FIT_CHARS, wide.data(), wide_size, nullptr, 0, nullptr, &lost);
    if (gbk_size == 0 || lost) {
        fail("a message with a character that GBK lacks: " + utf8);
    }
    std::string gbk(static_cast<std::size_t>(gbk_size), '\0');
    WideCharToMultiByte(code_page_936,
                        WC_NO_BEST_FIT_CHARS,
                        wide.data(),
                        wide_size,
                        gbk.data(),
                        gbk_size,
                        nullptr,
                        nullptr);
    return gbk;
}

#else

std::string gbk_from_utf8(const std::string& utf8)
{
    iconv_t converter = iconv_open("GBK", "UTF-8");
    // iconv_open's failure is the pointer of all ones.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast,performance-no-int-to-ptr)
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        fail("this C library cannot convert UTF-8 to GBK");
    }
    std::string input = utf8;
    // A GBK character takes at most as many bytes as the UTF-8 one it comes from.
    std::string gbk(utf8.size(), '\0');
    char* unread = input.data();
    std::size_t unread_size = input.size();
    char* unwritten = gbk.data();
    std::size_t out_left = gbk.size();
    const std::size_t converted = iconv(converter, &unread, &unread_size, &unwritten, &out_left);
    const int error = errno;
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1)) {
        fail(std::string(error == EILSEQ ? "a message with a character that GBK lacks, or not UTF-8"
                                         : "a message iconv could not convert") +
             ": " + utf8);
    }
    gbk.resize(gbk.size() - out_left);
    return gbk;
}

#endif

std::vector<ExpectedMessage> read_expected_messages()
{
    // An editor on Windows may save the file with a byte-order mark, or with CR LF line ends.
    std::string_view text = messages_utf8;
    const std::string_view utf8_bom = "\xEF\xBB\xBF";
    if (text.substr(0, utf8_bom.size()) == utf8_bom) {
        text.remove_prefix(utf8_bom.size());
    }
    std::istringstream lines{std::string(text)};
    std::vector<ExpectedMessage> messages;
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t space = line.find(' ');
        if (space == 0 || space == std::string::npos || space + 1 == line.size()) {
            fail("not a behaviour, a space and its message: \"" + line + "\"");
        }
        messages.push_back({line.substr(0, space), gbk_from_utf8(line.substr(space + 1)) + '\n'});
    }
    return messages;
}

} // namespace

const std::vector<ExpectedMessage>& expected_messages()
{
    static const std::vector<ExpectedMessage> messages = read_expected_messages();
    return messages;
}

std::string read_file(const std::filesystem::path& path)
{
    const std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string hex(const std::string& bytes)
{
    const std::string_view digits = "0123456789ABCDEF";
    std::string text;
    for (const char octet : bytes) {
        const auto value = static_cast<unsigned char>(octet);
        text += digits[value / digits.size()];
        text += digits[value % digits.size()];
        text += ' ';
    }
    return text;
}
