#include "person.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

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
    std::string text;
    for (const char byte : bytes) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", static_cast<unsigned char>(byte));
        text += pair;
    }
    return text;
}

// Keeps every byte written through it and counts the flushes; it can be told to refuse writes,
// as a full disk or a closed file would.
class RecordingBuffer : public std::streambuf {
public:
    std::string written;
    int flushes = 0;
    bool refuse_writes = false;

protected:
    int_type overflow(int_type ch) override
    {
        if (refuse_writes) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            written += traits_type::to_char_type(ch);
        }
        return traits_type::not_eof(ch);
    }

    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        if (refuse_writes) {
            return 0;
        }
        written.append(bytes, static_cast<std::size_t>(count));
        return count;
    }

    int sync() override
    {
        ++flushes;
        return 0;
    }
};

struct Behaviour {
    const char* name;
    void (Person::*perform)();
    std::size_t length;
    const char* ending;
};

// Names the case in test names and failure messages.
void PrintTo(const Behaviour& behaviour, std::ostream* out) { *out << behaviour.name; }

const char* const fullwidth_exclamation = "\xA3\xA1\n"; // ！ then a line feed

const Behaviour behaviours[] = {
    {"walk", &Person::walk, 19, fullwidth_exclamation},
    {"speak", &Person::speak, 19, fullwidth_exclamation},
    {"run", &Person::run, 18, "!\n"},
    {"eat", &Person::eat, 19, fullwidth_exclamation},
    {"sleep", &Person::sleep, 19, fullwidth_exclamation},
};

// Points std::cout at a RecordingBuffer for the length of one test, then puts the real one back.
class BehaviourTest : public testing::TestWithParam<Behaviour> {
protected:
    void SetUp() override { original_ = std::cout.rdbuf(&recorder_); }

    void TearDown() override
    {
        std::cout.rdbuf(original_);
        std::cout.clear();
    }

    void perform(Person& person) const { (person.*GetParam().perform)(); }

    RecordingBuffer recorder_;

private:
    std::streambuf* original_ = nullptr;
};

TEST_P(BehaviourTest, WritesExactlyItsMessage)
{
    Person person;
    perform(person);

    EXPECT_EQ(hex(recorder_.written), hex(expected_message(GetParam().name)));
    EXPECT_EQ(recorder_.written.size(), GetParam().length);
    const std::string ending = GetParam().ending;
    ASSERT_GE(recorder_.written.size(), ending.size());
    EXPECT_EQ(hex(recorder_.written.substr(recorder_.written.size() - ending.size())), hex(ending));
}

TEST_P(BehaviourTest, CalledTwiceWritesItsMessageTwice)
{
    Person person;
    perform(person);
    perform(person);

    const std::string message = expected_message(GetParam().name);
    EXPECT_EQ(hex(recorder_.written), hex(message + message));
}

TEST_P(BehaviourTest, TwoPeopleWriteTheSameBytes)
{
    Person first;
    perform(first);
    const std::string from_first = recorder_.written;
    recorder_.written.clear();

    Person second;
    perform(second);
    EXPECT_EQ(hex(recorder_.written), hex(from_first));
}

TEST_P(BehaviourTest, NeverFlushes)
{
    Person person;
    perform(person);
    perform(person);

    EXPECT_EQ(recorder_.flushes, 0);
}

TEST_P(BehaviourTest, WritesNothingOnAStreamThatHasFailed)
{
    std::cout.setstate(std::ios::badbit);
    Person person;

    EXPECT_NO_THROW(perform(person));
    EXPECT_EQ(hex(recorder_.written), "");
    EXPECT_TRUE(std::cout.bad());
}

TEST_P(BehaviourTest, ReturnsNormallyWhenTheWriteFails)
{
    recorder_.refuse_writes = true;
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
