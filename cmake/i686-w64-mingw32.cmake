# Cross-compiles for 32-bit Windows with MinGW-w64. Debian builds its compiler with two thread
# models, and MINGW_THREAD_MODEL picks which one to use: win32 unless told; posix for the tests,
# since GoogleTest needs std::mutex, which GCC 12's win32 model lacks; for the release, the one
# whose static runtime imports only what Windows XP has, which release/make.sh finds out.
# CMakeLists.txt asks the compiler which model it has, and guesses the oldest Windows from that.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(toolchain_prefix i686-w64-mingw32)
# The project's Debian packages, each with the commands it gives: the thread models are those
# that a MinGW-w64 compiler there has.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../.ci/packages packages REGEX "^[^#]")
string(REGEX MATCHALL "${toolchain_prefix}-g\\+\\+-[a-z0-9]+" thread_models "${packages}")
list(TRANSFORM thread_models REPLACE "^.*-" "")

set(MINGW_THREAD_MODEL win32 CACHE STRING "Thread model of the MinGW-w64 compiler")
set_property(CACHE MINGW_THREAD_MODEL PROPERTY STRINGS ${thread_models})
# CMake reads this file again for each of its checks, in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_THREAD_MODEL)

# Finds a tool of the cross toolchain, or stops and names the Debian package that has it.
function(find_mingw_tool variable name)
    find_program(${variable} ${name})
    if(NOT ${variable})
        foreach(line IN LISTS packages)
            if(line MATCHES "^([^ ]+) (.* )?${name}( |$)")
                message(FATAL_ERROR "${name} not found (Debian package ${CMAKE_MATCH_1})")
            endif()
        endforeach()
        message(FATAL_ERROR "${name} not found")
    endif()
endfunction()

find_mingw_tool(MINGW_CXX_COMPILER ${toolchain_prefix}-g++-${MINGW_THREAD_MODEL})
find_mingw_tool(MINGW_RC_COMPILER ${toolchain_prefix}-windres)
set(CMAKE_CXX_COMPILER ${MINGW_CXX_COMPILER})
set(CMAKE_RC_COMPILER ${MINGW_RC_COMPILER})
# GoogleTest's project builds C as well; its package comes with the C++ compiler's.
set(CMAKE_C_COMPILER ${toolchain_prefix}-gcc-${MINGW_THREAD_MODEL})

set(CMAKE_FIND_ROOT_PATH /usr/${toolchain_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
