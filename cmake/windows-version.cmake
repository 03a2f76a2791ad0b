# The Windows version a MinGW-w64 build claims in its headers, as MAJOR.MINOR: the one given, as
# the release gives 5.1, or else a guess from the compiler. Windows XP (5.1) only for the win32
# thread model before GCC 13, Debian 12's, whose runtime calls nothing newer; Vista (6.0) for every
# other, though Debian 13's posix one runs on XP (BUILDING.md, "Which Windows each build runs on"):
# the release links with each and checks. tests/windows_version.cmake runs it on Debian's g++ -v.
#
# person_windows_version(GIVEN DESCRIPTION GCC_VERSION): sets windows_major and windows_minor
# where the caller called it, or windows_version_error where GIVEN is neither empty nor MAJOR.MINOR.
# DESCRIPTION is what the compiler's -v writes, GCC_VERSION the version CMake reads from it.
function(person_windows_version given description gcc_version)
    set(major "")
    set(minor "")
    set(error "")
    if(given MATCHES "^([0-9]+)\\.([0-9]+)$")
        set(major ${CMAKE_MATCH_1})
        set(minor ${CMAKE_MATCH_2})
    elseif(NOT given STREQUAL "")
        set(error "PERSON_WINDOWS_VERSION is \"${given}\": expected MAJOR.MINOR, such as 5.1, or nothing")
    elseif(description MATCHES "Thread model: win32" AND gcc_version VERSION_LESS 13)
        set(major 5)
        set(minor 1)
    else()
        set(major 6)
        set(minor 0)
    endif()
    set(windows_major ${major} PARENT_SCOPE)
    set(windows_minor ${minor} PARENT_SCOPE)
    set(windows_version_error "${error}" PARENT_SCOPE)
endfunction()
