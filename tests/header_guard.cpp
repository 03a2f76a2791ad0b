// person.h included twice, as it is in a file that includes it and another header that does too.
// Its header guard makes the second time add nothing; without the guard the class would be
// defined twice, and this file, which the unit tests are built with, would not compile.
// NOLINTBEGIN(misc-include-cleaner,readability-duplicate-include): the includes are the check
#include "person.h"

#include "person.h"
// NOLINTEND(misc-include-cleaner,readability-duplicate-include)
