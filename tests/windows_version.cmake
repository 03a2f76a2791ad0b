# Runs the guess of cmake/windows-version.cmake on each branch: a version given, a version given
# wrong, and the g++ -v of each of Debian's MinGW-w64 compilers, which tests/compilers/ holds:
# Debian 12's as they wrote it, Debian 13's the same with GCC 14's version in place of GCC 12's,
# the one thing the guess reads that differs. What each must claim is BUILDING.md's rule ("Which
# Windows each build runs on"): XP only for win32 before GCC 13.
#
# usage: cmake -P tests/windows_version.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/windows-version.cmake)

set(failures "")
# check(WHAT EXPECTED GIVEN DESCRIPTION GCC_VERSION): EXPECTED is MAJOR.MINOR, or "error".
function(check what expected given description gcc_version)
    person_windows_version("${given}" "${description}" "${gcc_version}")
    if(windows_version_error)
        set(got error)
    else()
        set(got ${windows_major}.${windows_minor})
    endif()
    if(NOT got STREQUAL expected)
        set(failures "${failures}\n  ${what}: claims ${got}, expected ${expected}" PARENT_SCOPE)
    endif()
endfunction()

# The compiler, its version as CMake reads it (Debian 12's MinGW-w64 GCC says 12.0.0),
# and the Windows it must claim.
set(cases
    debian-12-win32 12.0.0 5.1
    debian-12-posix 12.0.0 6.0
    debian-13-win32 14.0.0 6.0
    debian-13-posix 14.0.0 6.0)
while(cases)
    list(POP_FRONT cases compiler gcc_version expected)
    file(READ ${CMAKE_CURRENT_LIST_DIR}/compilers/${compiler}.txt description)
    check("${compiler}, guessed" ${expected} "" "${description}" ${gcc_version})
    # A version given wins over the guess.
    check("${compiler}, given 10.0" 10.0 10.0 "${description}" ${gcc_version})
    check("${compiler}, given xp" error xp "${description}" ${gcc_version})
endwhile()

if(failures)
    message(FATAL_ERROR "cmake/windows-version.cmake's guess is wrong:${failures}")
endif()
message(STATUS "cmake/windows-version.cmake claims XP for win32 before GCC 13 alone, and a version given")
