/* A stand-in for MSBuild, as a Developer Command Prompt has it: given a solution and
 * /p:Configuration=NAME /p:Platform=PLATFORM, it gives bin\NAME\person.exe beside the solution,
 * where person.vcxproj's OutDir puts it, the MinGW-w64 build of the program, for x86 where the
 * platform is x86 and for x64 where it is x64.
 * It fails as MSBuild does where the solution is not there or has no such configuration, and on a
 * switch it does not know. */
#include "stand_in.h"

int main(int argc, char** argv)
{
    const char* solution = NULL;
    const char* configuration = NULL;
    const char* platform = NULL;
    char pair[256];
    char target[1024];
    char* text;
    FILE* in = NULL;
    int i;
    tool_name = "msbuild";
    for (i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (strncmp(word, "/p:Configuration=", 17) == 0) {
            configuration = word + 17;
        } else if (strncmp(word, "/p:Platform=", 12) == 0) {
            platform = word + 12;
        } else if (strcmp(word, "/nologo") == 0 || strcmp(word, "/m") == 0 ||
                   strcmp(word, "/warnaserror") == 0) {
        } else if (word[0] == '/') {
            stop(1, "MSBUILD : error MSB1001: Unknown switch. Switch: ", word);
        } else {
            solution = word;
        }
    }
    if (solution == NULL || (in = fopen(solution, "rb")) == NULL) {
        stop(1,
             "MSBUILD : error MSB1009: Project file does not exist. Switch: ",
             solution == NULL ? "" : solution);
    }
    if (configuration == NULL || platform == NULL) {
        stop(1,
             "error: the stand-in builds a configuration and a platform that are named, not ",
             "a default");
    }
    text = read_all(in);
    snprintf(pair, sizeof pair, "%s|%s", configuration, platform);
    if (strstr(text, pair) == NULL) {
        stop(1, "error MSB4126: The specified solution configuration is invalid: ", pair);
    }
    fail_if_told(argc, argv);
    snprintf(target, sizeof target, "bin\\%s\\person.exe", configuration);
    printf("  person.vcxproj -> %s\n", target);
    produce("person.exe", target, strcmp(platform, "x64") == 0 ? "x64" : "x86");
    return 0;
}
