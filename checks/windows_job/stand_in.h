/* What the stand-ins for Visual Studio's tools share. Each behaves as its tool does for the calls
 * the hosted Windows job's scripts make, and fails as it does, with a message and a status that is
 * not zero. The programs they make come from MinGW-w64 builds of the same sources, made before
 * Wine starts, in the folder PERSON_STAND_IN_BUILDS names. Where PERSON_STAND_IN_FAILS names a
 * stand-in, it fails as its tool fails on a build that does not compile, for the check that a
 * script stops there (fail_if_told). */
#ifndef STAND_IN_H
#define STAND_IN_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

static const char* tool_name;

static inline void stop(int status, const char* what, const char* detail)
{
    fprintf(stdout, "%s : %s%s\n", tool_name, what, detail);
    fflush(stdout);
    exit(status);
}

/* The whole of an open file, as a string, and the file closed. */
static inline char* read_all(FILE* in)
{
    long size;
    char* text;
    fseek(in, 0, SEEK_END);
    size = ftell(in);
    fseek(in, 0, SEEK_SET);
    text = calloc(1, (size_t)size + 1);
    if (text == NULL || fread(text, 1, (size_t)size, in) != (size_t)size) {
        stop(1, "error: the stand-in could not read a file it was given", "");
    }
    fclose(in);
    return text;
}

/* Fails where the check asks this stand-in to, as a failed build of its tool does: where
 * PERSON_STAND_IN_FAILS is the tool's name, or its name, a colon and one of the call's arguments,
 * such as cmake:msvc-win32, for the calls that have it. */
static inline void fail_if_told(int argc, char** argv)
{
    const char* fails = getenv("PERSON_STAND_IN_FAILS");
    size_t length = strlen(tool_name);
    int i;
    if (fails == NULL || strncmp(fails, tool_name, length) != 0) {
        return;
    }
    if (fails[length] == '\0') {
        stop(2, "error: the build failed, as PERSON_STAND_IN_FAILS asks of ", fails);
    }
    for (i = 1; i < argc && fails[length] == ':'; ++i) {
        if (strcmp(argv[i], fails + length + 1) == 0) {
            stop(2, "error: the build failed, as PERSON_STAND_IN_FAILS asks of ", fails);
        }
    }
}

static inline int exists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

/* Every folder of path up to its last backslash, as a build makes its output folder. */
static inline void make_folders(const char* path)
{
    char folder[1024];
    size_t i;
    for (i = 0; path[i] != '\0' && i < sizeof folder - 1; ++i) {
        if ((path[i] == '\\' || path[i] == '/') && i > 0) {
            folder[i] = '\0';
            mkdir(folder);
        }
        folder[i] = path[i];
    }
}

/* The MinGW-w64 build named, from PERSON_STAND_IN_BUILDS, copied to target; for x64, with the
 * machine of its file header made x64's (8664), as a build for x64 would have it. */
static inline void produce(const char* build, const char* target, const char* architecture)
{
    char source[1024];
    const char* builds = getenv("PERSON_STAND_IN_BUILDS");
    FILE* in;
    FILE* out;
    char buffer[65536];
    size_t count;
    long header;
    if (builds == NULL) {
        stop(1, "fatal error: PERSON_STAND_IN_BUILDS names no folder of builds", "");
    }
    snprintf(source, sizeof source, "%s\\%s", builds, build);
    in = fopen(source, "rb");
    if (in == NULL) {
        stop(1, "fatal error: no build to give: ", source);
    }
    make_folders(target);
    out = fopen(target, "wb");
    if (out == NULL) {
        stop(1, "fatal error LNK1104: cannot open file ", target);
    }
    while ((count = fread(buffer, 1, sizeof buffer, in)) > 0) {
        fwrite(buffer, 1, count, out);
    }
    fclose(in);
    if (strcmp(architecture, "x64") == 0) {
        unsigned char offset[4];
        const unsigned char x64[2] = {0x64, 0x86};
        fflush(out);
        fclose(out);
        out = fopen(target, "r+b");
        fseek(out, 0x3C, SEEK_SET);
        fread(offset, 1, 4, out);
        header =
            (long)(offset[0] | offset[1] << 8 | offset[2] << 16 | (unsigned long)offset[3] << 24);
        fseek(out, header + 4, SEEK_SET);
        fwrite(x64, 1, 2, out);
    } else if (strcmp(architecture, "x86") != 0) {
        stop(1, "fatal error: no build for the architecture ", architecture);
    }
    if (fclose(out) != 0) {
        stop(1, "fatal error LNK1104: cannot write file ", target);
    }
}

/* The architecture vcvarsall.bat set up, as its VSCMD_ARG_TGT_ARCH says. */
static inline const char* target_architecture(void)
{
    const char* architecture = getenv("VSCMD_ARG_TGT_ARCH");
    if (architecture == NULL) {
        stop(1, "fatal error: VSCMD_ARG_TGT_ARCH is not set: run vcvarsall.bat first", "");
    }
    return architecture;
}

/* Appends the call to the log that PERSON_STAND_IN_LOG names, where it names one. */
static inline void log_call(int argc, char** argv)
{
    const char* name = getenv("PERSON_STAND_IN_LOG");
    FILE* log;
    int i;
    if (name == NULL || (log = fopen(name, "a")) == NULL) {
        return;
    }
    fputs(tool_name, log);
    for (i = 1; i < argc; ++i) {
        fprintf(log, " %s", argv[i]);
    }
    fputc('\n', log);
    fclose(log);
}

#endif
