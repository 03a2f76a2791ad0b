#include "person.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>

int main()
{
    // Start clean, so that a reason reported below comes from this run's own output.
    errno = 0;

    Person person;
    person.walk();
    person.eat();
    person.run();
    person.speak();
    person.sleep();

    // Flushing here rather than at exit lets a write that fails (a full disk, a closed
    // standard output) show in the exit status instead of being lost without a word.
    std::cout.flush();
    if (std::cout.fail()) {
        if (errno != 0) {
            std::perror("person: write error");
        } else {
            std::cerr << "person: write error\n";
        }
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
