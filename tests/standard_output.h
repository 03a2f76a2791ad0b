#ifndef STANDARD_OUTPUT_H
#define STANDARD_OUTPUT_H

#include <functional>
#include <string>

// Calls call with the process's standard output, file descriptor 1, sent to a file, and returns
// what reached it: what C's stdout was given (printf, puts), which is flushed before standard
// output is put back, and any write to the descriptor itself. So does what std::cout writes,
// unless a test has pointed std::cout at a buffer of its own, as the unit tests do. Throws
// std::runtime_error if standard output cannot be sent to the file or put back.
std::string written_to_standard_output(const std::function<void()>& call);

#endif
