#include "expected_messages.h"
#include "person.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The messages each behaviour should write, as the build converted them to GBK from readable
// text: one line per behaviour, its name, a space, then its message.
std::map<std::string, std::string> read_expected_messages()
{
    std::istringstream lines{std::string(expected_messages_gbk)};
    std::map<std::string, std::string> messages;
    std::string line;
    while (std::getline(lines, line)) {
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
};

// Names the case in test names and failure messages.
void PrintTo(const Behaviour& behaviour, std::ostream* out)
{
    *out << behaviour.name;
}

// Every behaviour of Person. A behaviour added to the class goes here, and its message into
// messages.txt.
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

TEST(Behaviours, EachExpectedMessageHasABehaviourAndEachBehaviourAMessage)
{
    std::set<std::string> named;
    for (const Behaviour& behaviour : behaviours()) {
        named.insert(behaviour.name);
    }
    std::set<std::string> expected;
    for (const auto& named_message : read_expected_messages()) {
        expected.insert(named_message.first);
    }
    EXPECT_EQ(named, expected);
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
    static void perform(Person& person) { (person.*GetParam().perform)(); }
    RecordingBuffer& recorder() { return cout_.buffer(); }

private:
    RecordingCout cout_;
};

TEST_P(BehaviourTest, WritesExactlyItsMessage)
{
    Person person;
    perform(person);

    EXPECT_EQ(hex(recorder().take_written()), hex(expected_message(GetParam().name)));
}

TEST_P(BehaviourTest, CalledTwiceWritesItsMessageTwice)
{
    Person person;
    perform(person);
    perform(person);

    const std::string message = expected_message(GetParam().name);
    EXPECT_EQ(hex(recorder().take_written()), hex(message + message));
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

    const std::string message = expected_message(behaviour().name);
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
