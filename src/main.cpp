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
    // standard output) show in the exit status instead of being lost without a word.
    std::cout.flush();
    if (std::cout.fail()) {
        std::perror("person: write error");
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
