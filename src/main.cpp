#include "person.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

int main()
{
    Person person;
    person.walk();
    person.eat();
    person.run();
    person.speak();
    person.sleep();

    // Flushing here rather than at exit lets a write that fails (a full disk, a closed
    // standard output) show in the exit status instead of being lost without a word. std::cout
    // writes through C's stdout, which on a terminal writes each line as it comes; a failure of
    // one of those writes shows only in the C stream's error flag, not in std::cout's state.
    std::cout.flush();
    if (std::cout.fail() || std::ferror(stdout) != 0) {
        std::perror("person: write error");
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
