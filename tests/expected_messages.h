#ifndef EXPECTED_MESSAGES_H
#define EXPECTED_MESSAGES_H

#include <filesystem>
#include <string>
#include <vector>

// One line of tests/messages.txt: a behaviour, and the message it should write, in GBK and ending
// in its line feed.
struct ExpectedMessage {
    std::string behaviour;
    std::string gbk;
};

// The lines of tests/messages.txt, in the order main should write them, converted from their
// readable UTF-8 to GBK (code page 936) by the platform's own tables: WideCharToMultiByte on
// Windows, iconv(3) elsewhere. Throws std::runtime_error, naming the file, for a line that is
// not a behaviour, a space and a message, or a message that has no GBK form.
const std::vector<ExpectedMessage>& expected_messages();

// Bytes as hex pairs, so that a failure shows exactly which bytes differ.
std::string hex(const std::string& bytes);

// A file's bytes, as they are; none where it cannot be read.
std::string read_file(const std::filesystem::path& path);

#endif
