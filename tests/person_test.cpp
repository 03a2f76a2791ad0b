#include "person.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The messages each behaviour should write, read from the file the build converts to GBK
// from readable text: one line per behaviour, its name, a space, then its message.
std::map<std::string, std::string> read_expected_messages()
{
    const char* const path = "messages.gbk";
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(std::string("cannot read ") + path);
    }
    std::map<std::string, std::string> messages;
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t space = line.find(' ');
        messages[line.substr(0, space)] = line.substr(space + 1) + '\n';
    }
    return messages;
}

std::string expected_message(const std::string& behaviour)
{
    static const std::map<std::string, std::string> messages = read_expected_messages();
    const auto found = messages.find(behaviour);
    if (found == messages.end()) {
        throw std::runtime_error("no expected message for " + behaviour);
    }
    return found->second;
}

// Bytes as hex pairs, so that a failure shows exactly which bytes differ.
std::string hex(const std::string& bytes)
{
    const std::string_view digits = "0123456789ABCDEF";
    std::string text;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        text += digits[value / digits.size()];
        text += digits[value % digits.size()];
        text += ' ';
    }
    return text;
}

// Keeps every byte written through it and counts the flushes; it can be told to refuse writes,
// as a full disk or a closed file would.
class RecordingBuffer : public std::streambuf {
public:
    // What was written since the last call, which it forgets.
    std::string take_written() { return std::exchange(written_, {}); }
    [[nodiscard]] int flushes() const { return flushes_; }
    void refuse_writes() { refusing_ = true; }

protected:
    int_type overflow(int_type character) override
    {
        if (refusing_) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            written_ += traits_type::to_char_type(character);
        }
        return traits_type::not_eof(character);
    }

    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        if (refusing_) {
            return 0;
        }
        written_.append(bytes, static_cast<std::size_t>(count));
        return count;
    }

    int sync() override
    {
        ++flushes_;
        return 0;
    }

private:
    std::string written_;
    int flushes_ = 0;
    bool refusing_ = false;
};

struct Behaviour {
    const char* name;
    void (Person::*perform)();
    std::size_t length;
    const char* ending;
};

// Names the case in test names and failure messages.
void PrintTo(const Behaviour& behaviour, std::ostream* out)
{
    *out << behaviour.name;
}

const char* const fullwidth_exclamation = "\xA3\xA1\n"; // ！ then a line feed

const std::array<Behaviour, 5> behaviours{{
    {"walk", &Person::walk, 19, fullwidth_exclamation},
    {"speak", &Person::speak, 19, fullwidth_exclamation},
    {"run", &Person::run, 18, "!\n"},
    {"eat", &Person::eat, 19, fullwidth_exclamation},
    {"sleep", &Person::sleep, 19, fullwidth_exclamation},
}};

// Points std::cout at a RecordingBuffer for the length of one test, then puts the real one back.
class BehaviourTest : public testing::TestWithParam<Behaviour> {
protected:
    void SetUp() override { original_ = std::cout.rdbuf(&recorder_); }

    void TearDown() override
    {
        std::cout.rdbuf(original_);
        std::cout.clear();
    }

    static void perform(Person& person) { (person.*GetParam().perform)(); }
    RecordingBuffer& recorder() { return recorder_; }

private:
    RecordingBuffer recorder_;
    std::streambuf* original_ = nullptr;
};

TEST_P(BehaviourTest, WritesExactlyItsMessage)
{
    Person person;
    perform(person);

    const std::string written = recorder().take_written();
    EXPECT_EQ(hex(written), hex(expected_message(GetParam().name)));
    EXPECT_EQ(written.size(), GetParam().length);
    const std::string ending = GetParam().ending;
    ASSERT_GE(written.size(), ending.size());
    EXPECT_EQ(hex(written.substr(written.size() - ending.size())), hex(ending));
}

TEST_P(BehaviourTest, CalledTwiceWritesItsMessageTwice)
{
    Person person;
    perform(person);
    perform(person);

    const std::string message = expected_message(GetParam().name);
    EXPECT_EQ(hex(recorder().take_written()), hex(message + message));
}

TEST_P(BehaviourTest, TwoPeopleWriteTheSameBytes)
{
    Person first;
    perform(first);
    const std::string from_first = recorder().take_written();

    Person second;
    perform(second);
    EXPECT_EQ(hex(recorder().take_written()), hex(from_first));
}

TEST_P(BehaviourTest, NeverFlushes)
{
    Person person;
    perform(person);
    perform(person);

    EXPECT_EQ(recorder().flushes(), 0);
}

TEST_P(BehaviourTest, WritesNothingOnAStreamThatHasFailed)
{
    std::cout.setstate(std::ios::badbit);
    Person person;

    EXPECT_NO_THROW(perform(person));
    EXPECT_EQ(hex(recorder().take_written()), "");
    EXPECT_TRUE(std::cout.bad());
}

TEST_P(BehaviourTest, ReturnsNormallyWhenTheWriteFails)
{
    recorder().refuse_writes();
    Person person;

    EXPECT_NO_THROW(perform(person));
    // The failure is kept in the stream's state, where the program looks for it before exit.
    EXPECT_TRUE(std::cout.bad());
}

INSTANTIATE_TEST_SUITE_P(EveryBehaviour, BehaviourTest, testing::ValuesIn(behaviours),
                         [](const testing::TestParamInfo<Behaviour>& instance) {
                             return std::string(instance.param.name);
                         });

} // namespace
