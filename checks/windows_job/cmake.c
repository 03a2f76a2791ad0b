/* A stand-in for the cmake of BUILDING.md's Visual Studio lines, for the presets they name:
 * configuring msvc-win32 makes its build folder, building it gives
 * build\msvc-win32\Release\person.exe the MinGW-w64 build of the program, and the msvc-dev
 * workflow gives build\msvc-dev\Debug\person.exe and build\msvc-dev\tests\Debug\program_test.exe
 * theirs, then runs the one over the other, as its ctest does. It fails as cmake does on a preset
 * that CMakePresets.json does not have, and on a build folder never configured. */
#include "stand_in.h"

#include <process.h>

/* Whether CMakePresets.json has a preset of that name. */
static int has_preset(const char* preset)
{
    char quoted[256];
    char* text;
    FILE* in = fopen("CMakePresets.json", "rb");
    if (in == NULL) {
        stop(1,
             "CMake Error: Could not read presets from the current folder: no CMakePresets.json",
             "");
    }
    text = read_all(in);
    snprintf(quoted, sizeof quoted, "\"name\": \"%s\"", preset);
    return strstr(text, quoted) != NULL;
}

int main(int argc, char** argv)
{
    const char* mode = "configure";
    const char* preset = NULL;
    int i;
    tool_name = "cmake";
    for (i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "--build") == 0 || strcmp(argv[i], "--workflow") == 0) {
            mode = argv[i] + 2;
        } else if (strcmp(argv[i], "--preset") == 0 && i + 1 < argc) {
            preset = argv[++i];
        } else {
            stop(1, "CMake Error: Unknown argument ", argv[i]);
        }
    }
    if (preset == NULL) {
        stop(1, "CMake Error: the stand-in runs presets alone, and was given none", "");
    }
    if (!has_preset(preset)) {
        stop(1, "CMake Error: No such preset in CMakePresets.json: ", preset);
    }
    fail_if_told(argc, argv);
    if (strcmp(mode, "configure") == 0 && strcmp(preset, "msvc-win32") == 0) {
        mkdir("build");
        mkdir("build\\msvc-win32");
        printf("-- Build files have been written to: build\\msvc-win32\n");
    } else if (strcmp(mode, "build") == 0 && strcmp(preset, "msvc-win32") == 0) {
        if (!exists("build\\msvc-win32")) {
            stop(1, "Error: build\\msvc-win32 is not a directory: configure the preset first", "");
        }
        produce("person.exe", "build\\msvc-win32\\Release\\person.exe", "x86");
    } else if (strcmp(mode, "workflow") == 0 && strcmp(preset, "msvc-dev") == 0) {
        produce("person.exe", "build\\msvc-dev\\Debug\\person.exe", "x86");
        produce("program_test.exe", "build\\msvc-dev\\tests\\Debug\\program_test.exe", "x86");
        fflush(stdout);
        return (int)_spawnl(_P_WAIT,
                            "build\\msvc-dev\\tests\\Debug\\program_test.exe",
                            "program_test",
                            "build\\msvc-dev\\Debug\\person.exe",
                            NULL);
    } else {
        stop(1, "error: the stand-in knows no such step of this preset: ", preset);
    }
    return 0;
}
