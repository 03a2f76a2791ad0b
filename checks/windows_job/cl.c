/* A stand-in for cl, the compiler of a Developer Command Prompt: given sources and /Fe:NAME, it
 * gives NAME the MinGW-w64 build of the program, for the architecture vcvarsall.bat set up. It
 * fails as cl does on a source that is not there, and on an option it has no use for here, which
 * cl would only warn of (D9002), so that a script's typo shows. Each call goes into the log. */
#include "stand_in.h"

static int known(const char* option)
{
    static const char* const options[] = {
        "/utf-8", "/EHsc", "/W4", "/O2", "/nologo", "/source-charset:.936"};
    size_t i;
    for (i = 0; i < sizeof options / sizeof options[0]; ++i) {
        if (strcmp(option, options[i]) == 0) {
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    const char* name = NULL;
    const char* first = NULL;
    char named[1024];
    int i;
    tool_name = "cl";
    log_call(argc, argv);
    for (i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (strncmp(word, "/Fe:", 4) == 0) {
            name = word + 4;
        } else if (word[0] == '/' || word[0] == '-') {
            if (!known(word)) {
                stop(2, "Command line error D8021 : invalid numeric argument or option ", word);
            }
        } else if (!exists(word)) {
            fprintf(stdout, "%s\n", word);
            stop(2,
                 "c1xx: fatal error C1083: Cannot open source file: No such file or directory: ",
                 word);
        } else if (first == NULL) {
            first = word;
        }
    }
    if (first == NULL) {
        stop(2, "Command line error D8003 : missing source filename", "");
    }
    fail_if_told(argc, argv);
    if (name == NULL) {
        /* Named after the first source, as cl names it. */
        const char* base = strrchr(first, '\\');
        base = base == NULL ? first : base + 1;
        snprintf(named, sizeof named, "%.*s.exe", (int)(strcspn(base, ".")), base);
        name = named;
    }
    produce("person.exe", name, target_architecture());
    return 0;
}
