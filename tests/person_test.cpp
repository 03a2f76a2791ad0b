#include "expected_messages.h"
#include "person.h"
#include "standard_output.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The message tests/messages.txt gives a behaviour, or none.
const std::string* expected_message(const std::string& behaviour)
{
    for (const ExpectedMessage& expected : expected_messages()) {
        if (expected.behaviour == behaviour) {
            return &expected.gbk;
        }
    }
    return nullptr;
}

// A message as src/person.cpp spells it: in double quotes, each byte a \x escape in capitals but
// the final line feed, which is \n.
std::string as_escapes(const std::string& message)
{
    std::string escapes = "\"";
    for (const char byte : message.substr(0, message.size() - 1)) {
        escapes += "\\x" + hex(std::string(1, byte)).substr(0, 2);
    }
    return escapes + "\\n\"";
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
};

// Names the case in test names and failure messages.
void PrintTo(const Behaviour& behaviour, std::ostream* out)
{
    *out << behaviour.name;
}

// Every behaviour of Person. A behaviour added to the class goes here, a line of its own at the
// end, and its message into tests/messages.txt.
const std::vector<Behaviour>& behaviours()
{
    static const std::vector<Behaviour> all{
        {"walk", &Person::walk},
        {"speak", &Person::speak},
        {"run", &Person::run},
        {"eat", &Person::eat},
        {"sleep", &Person::sleep},
    };
    return all;
}

// What to change when a behaviour wrote something else than its message through std::cout, where
// written is what it wrote: its entry in behaviours(), if that names the member function of the
// entry whose line it wrote; else the escapes of the message tests/messages.txt gives it.
std::string what_to_change(const Behaviour& behaviour, const std::string& written)
{
    const std::string name = behaviour.name;
    std::ostringstream advice;
    for (const Behaviour& other : behaviours()) {
        const std::string* message = expected_message(other.name);
        if (name == other.name || message == nullptr || written != *message) {
            continue;
        }
        if (behaviour.perform == other.perform) {
            advice << "behaviours() in tests/person_test.cpp lists {\"" << name
                   << "\", &Person::" << other.name << "}: " << name
                   << "'s entry names the member function that " << other.name
                   << "'s entry names, which wrote " << other.name << "'s line. Make the entry {\""
                   << name << "\", &Person::" << name << "}.";
        } else {
            advice << name << " wrote " << other.name << "'s line. Either {\"" << name
                   << "\", ...} in behaviours() in tests/person_test.cpp names another member "
                   << "function than &Person::" << name << ", or Person::" << name
                   << " in src/person.cpp writes " << other.name << "'s message.";
        }
        return advice.str();
    }
    advice << "tests/messages.txt says " << name << " writes "
           << as_escapes(*expected_message(name));
    return advice.str();
}

// What to change when a behaviour wrote to standard output past std::cout.
std::string write_through_cout(const std::string& behaviour)
{
    return behaviour + " wrote to C's stdout, past std::cout, as printf and puts do: write its " +
           "message as the other behaviours do, with std::cout << \"...\";";
}

// What a learner who added a behaviour must still do, when tests/messages.txt has no line for it.
std::string no_message_for(const std::string& behaviour)
{
    return behaviour + " has no line in tests/messages.txt. Add one where main calls " + behaviour +
           ": " + behaviour + ", a space, then its message as readable text.";
}

TEST(Behaviours, EachExpectedMessageHasABehaviourAndEachBehaviourAMessage)
{
    for (const Behaviour& behaviour : behaviours()) {
        EXPECT_NE(expected_message(behaviour.name), nullptr)
            << behaviour.name << " is in behaviours() in tests/person_test.cpp, but "
            << no_message_for(behaviour.name);
    }
    for (const ExpectedMessage& expected : expected_messages()) {
        bool listed = false;
        for (const Behaviour& behaviour : behaviours()) {
            listed = listed || expected.behaviour == behaviour.name;
        }
        EXPECT_TRUE(listed)
            << "tests/messages.txt has a line for " << expected.behaviour
            << ", but behaviours() in tests/person_test.cpp does not list it: add {\""
            << expected.behaviour << "\", &Person::" << expected.behaviour
            << "}, a line of its own at the end of that list.";
    }
}

// The escapes of each message, as a learner without a shell to make them gets them: a message
// added to tests/messages.txt that src/person.cpp does not write yet fails here, with the
// escapes to paste.
TEST(Behaviours, SrcPersonCppWritesEachExpectedMessageAsItsEscapes)
{
    // Hex digits in either case spell the same byte.
    const auto upper_case = [](std::string text) {
        for (char& character : text) {
            character = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
        }
        return text;
    };
    const std::string source = upper_case(read_file(std::filesystem::u8path(PERSON_SOURCE_FILE)));
    ASSERT_NE(source.find("PERSON::"), std::string::npos) << "could not read " PERSON_SOURCE_FILE;
    for (const ExpectedMessage& expected : expected_messages()) {
        const std::string escapes = as_escapes(expected.gbk);
        EXPECT_NE(source.find(upper_case(escapes)), std::string::npos)
            << "tests/messages.txt has a line for " << expected.behaviour
            << ", but src/person.cpp holds no " << escapes << ": write " << expected.behaviour
            << "'s message there as these escapes.";
    }
}

// Points std::cout at a RecordingBuffer while it lives, then puts back the real buffer, and the
// stream's formatting and state as they were.
class RecordingCout {
public:
    RecordingCout() : original_(std::cout.rdbuf(&buffer_)) { saved_format_.copyfmt(std::cout); }
    ~RecordingCout()
    {
        std::cout.rdbuf(original_);
        std::cout.copyfmt(saved_format_);
        std::cout.clear();
    }
    RecordingCout(const RecordingCout&) = delete;
    RecordingCout& operator=(const RecordingCout&) = delete;
    RecordingCout(RecordingCout&&) = delete;
    RecordingCout& operator=(RecordingCout&&) = delete;

    RecordingBuffer& buffer() { return buffer_; }

private:
    RecordingBuffer buffer_;
    std::streambuf* original_;
    std::ios saved_format_{nullptr};
};

class BehaviourTest : public testing::TestWithParam<Behaviour> {
protected:
    // A behaviour without a message fails here, and its test goes no further.
    void SetUp() override
    {
        ASSERT_NE(expected_message(GetParam().name), nullptr) << no_message_for(GetParam().name);
    }
    static void perform(Person& person) { (person.*GetParam().perform)(); }
    static const std::string& message() { return *expected_message(GetParam().name); }
    RecordingBuffer& recorder() { return cout_.buffer(); }

private:
    RecordingCout cout_;
};

TEST_P(BehaviourTest, WritesExactlyItsMessage)
{
    Person person;
    const std::string past_cout = written_to_standard_output([&person] { perform(person); });
    const std::string written = recorder().take_written();

    EXPECT_EQ(hex(past_cout), "") << GetParam().name
                                  << " wrote these bytes to standard output, past std::cout";
    EXPECT_EQ(hex(written), hex(message()))
        << (past_cout.empty() ? what_to_change(GetParam(), written)
                              : write_through_cout(GetParam().name));
}

TEST_P(BehaviourTest, CalledTwiceWritesItsMessageTwice)
{
    Person person;
    perform(person);
    perform(person);

    EXPECT_EQ(hex(recorder().take_written()), hex(message() + message()));
}

TEST_P(BehaviourTest, NeverFlushes)
{
    Person person;
    perform(person);
    perform(person);

    EXPECT_EQ(recorder().flushes(), 0);
}

// A field width, fill and adjustment that a caller set on the stream, and what the message
// should then become, as with any string inserted into a stream.
struct Field {
    const char* name;
    std::streamsize width;
    char fill;
    std::ios::fmtflags adjustment;
};

void PrintTo(const Field& field, std::ostream* out)
{
    *out << field.name;
}

std::string laid_out(const std::string& message, const Field& field)
{
    const auto length = static_cast<std::streamsize>(message.size());
    if (field.width <= length) {
        return message;
    }
    const std::string padding(static_cast<std::size_t>(field.width - length), field.fill);
    return field.adjustment == std::ios::left ? message + padding : padding + message;
}

class BehaviourInFieldTest : public testing::TestWithParam<std::tuple<Behaviour, Field>> {
protected:
    void SetUp() override
    {
        ASSERT_NE(expected_message(behaviour().name), nullptr) << no_message_for(behaviour().name);
    }
    static const Behaviour& behaviour() { return std::get<0>(GetParam()); }
    static const Field& field() { return std::get<1>(GetParam()); }
    RecordingBuffer& recorder() { return cout_.buffer(); }

private:
    RecordingCout cout_;
};

TEST_P(BehaviourInFieldTest, HonoursTheWidthFillAndAdjustmentACallerSet)
{
    std::cout.width(field().width);
    std::cout.fill(field().fill);
    std::cout.setf(field().adjustment, std::ios::adjustfield);
    Person person;
    (person.*behaviour().perform)();

    const std::string& message = *expected_message(behaviour().name);
    EXPECT_EQ(hex(recorder().take_written()), hex(laid_out(message, field())));
    // A formatted insertion uses the width up, as every one does.
    EXPECT_EQ(std::cout.width(), 0);
}

// Widths around the messages' 18 and 19 bytes: wider, just as wide, narrower, and none.
const std::vector<Field>& fields()
{
    static const std::vector<Field> widths{
        {"Right30", 30, '*', std::ios::right},
        {"Left30", 30, '.', std::ios::left},
        {"Internal25", 25, '#', std::ios::internal},
        {"Exactly19", 19, '*', std::ios::right},
        {"Narrower5", 5, '*', std::ios::right},
        {"NoWidth", 0, '*', std::ios::left},
    };
    return widths;
}

INSTANTIATE_TEST_SUITE_P(EveryBehaviour, BehaviourInFieldTest,
                         testing::Combine(testing::ValuesIn(behaviours()),
                                          testing::ValuesIn(fields())),
                         [](const testing::TestParamInfo<std::tuple<Behaviour, Field>>& instance) {
                             return std::string(std::get<0>(instance.param).name) +
                                    std::get<1>(instance.param).name;
                         });

// The stream's formatting as a behaviour found it: its fill, flags, precision and width. The
// program never changes them, so a behaviour must leave them be.
struct Format {
    char fill;
    std::ios::fmtflags flags;
    std::streamsize precision;
    std::streamsize width;
};

bool operator==(const Format& left, const Format& right)
{
    return left.fill == right.fill && left.flags == right.flags &&
           left.precision == right.precision && left.width == right.width;
}

void PrintTo(const Format& format, std::ostream* out)
{
    *out << "fill '" << format.fill << "', flags 0x" << std::hex << format.flags << std::dec
         << ", precision " << format.precision << ", width " << format.width;
}

Format format_of(const std::ostream& stream)
{
    return {stream.fill(), stream.flags(), stream.precision(), stream.width()};
}

TEST_P(BehaviourTest, LeavesTheStreamsDefaultFormatAsItFoundIt)
{
    const Format before = format_of(std::cout);
    ASSERT_EQ(before, format_of(std::ostringstream())) << "std::cout did not start at the defaults";
    Person person;
    perform(person);

    EXPECT_EQ(format_of(std::cout), before);
}

TEST_P(BehaviourTest, LeavesTheFormatACallerSetAsItFoundIt)
{
    std::cout.fill('~');
    std::cout.flags(std::ios::hex | std::ios::showbase | std::ios::uppercase | std::ios::boolalpha |
                    std::ios::left | std::ios::scientific);
    std::cout.precision(3);
    const Format before = format_of(std::cout);
    Person person;
    perform(person);

    EXPECT_EQ(format_of(std::cout), before);
}

TEST_P(BehaviourTest, WritesNothingOnAStreamThatHasFailed)
{
    std::cout.setstate(std::ios::badbit);
    Person person;
    perform(person);

    EXPECT_EQ(hex(recorder().take_written()), "");
    EXPECT_TRUE(std::cout.bad());
}

TEST_P(BehaviourTest, LeavesAFailedWriteInTheStreamsState)
{
    recorder().refuse_writes();
    Person person;
    perform(person);

    // The program looks for the failure there before it exits.
    EXPECT_TRUE(std::cout.bad());
}

INSTANTIATE_TEST_SUITE_P(EveryBehaviour, BehaviourTest, testing::ValuesIn(behaviours()),
                         [](const testing::TestParamInfo<Behaviour>& instance) {
                             return std::string(instance.param.name);
                         });

} // namespace
