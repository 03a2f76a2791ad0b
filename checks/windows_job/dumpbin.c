/* A stand-in for dumpbin, which reads the real PE file it is given: /headers prints the machine
 * line of its file header, /dependents the DLLs its import table names, each as dumpbin prints
 * them. It fails as dumpbin does on a file that is not there or not a PE file, and on an option it
 * does not know. */
#include "stand_in.h"

static unsigned char* image;
static long image_size;

static unsigned long at(long offset, int bytes)
{
    unsigned long value = 0;
    int i;
    if (offset < 0 || offset + bytes > image_size) {
        stop(1123,
             "fatal error LNK1107: invalid or corrupt file: cannot read at ",
             "an offset past its end");
    }
    for (i = bytes - 1; i >= 0; --i) {
        value = value << 8 | image[offset + i];
    }
    return value;
}

static const char* machine_name(unsigned long machine)
{
    switch (machine) {
    case 0x14C:
        return "x86";
    case 0x8664:
        return "x64";
    case 0x1C4:
        return "ARM";
    case 0xAA64:
        return "ARM64";
    default:
        return "unknown";
    }
}

int main(int argc, char** argv)
{
    int headers = 0;
    int dependents = 0;
    const char* file = NULL;
    FILE* in;
    long header;
    int i;
    tool_name = "dumpbin";
    fail_if_told(argc, argv);
    for (i = 1; i < argc; ++i) {
        if (strcmp(argv[i], "/headers") == 0) {
            headers = 1;
        } else if (strcmp(argv[i], "/dependents") == 0) {
            dependents = 1;
        } else if (strcmp(argv[i], "/nologo") == 0) {
        } else if (argv[i][0] == '/') {
            stop(1, "fatal error LNK1117: syntax error in option ", argv[i]);
        } else {
            file = argv[i];
        }
    }
    if (file == NULL) {
        stop(1, "fatal error: no file to dump", "");
    }
    in = fopen(file, "rb");
    if (in == NULL) {
        stop(1181, "fatal error LNK1181: cannot open input file ", file);
    }
    fseek(in, 0, SEEK_END);
    image_size = ftell(in);
    fseek(in, 0, SEEK_SET);
    image = malloc((size_t)image_size);
    if (image == NULL || fread(image, 1, (size_t)image_size, in) != (size_t)image_size) {
        stop(1, "fatal error: cannot read ", file);
    }
    fclose(in);
    printf("\nDump of file %s\n\n", file);
    if (image_size < 0x40 || at(0, 2) != 0x5A4D) {
        stop(1107, "fatal error LNK1107: invalid or corrupt file: no MZ header in ", file);
    }
    header = (long)at(0x3C, 4);
    if (at(header, 4) != 0x4550) {
        stop(1107, "fatal error LNK1107: invalid or corrupt file: no PE signature in ", file);
    }
    printf("PE signature found\n\nFile Type: EXECUTABLE IMAGE\n\n");
    if (headers) {
        unsigned long machine = at(header + 4, 2);
        printf("FILE HEADER VALUES\n%16lX machine (%s)\n\n", machine, machine_name(machine));
    }
    if (dependents) {
        long optional = header + 24;
        unsigned long magic = at(optional, 2);
        long directories = optional + (magic == 0x20B ? 112 : 96);
        unsigned long imports = at(directories + 8, 4);
        long sections = optional + (long)at(header + 20, 2);
        int count = (int)at(header + 6, 2);
        long descriptor = -1;
        int s;
        printf("  Image has the following dependencies:\n\n");
        /* The file offset of an address, from the section that holds it. */
        for (s = 0; s < count && imports != 0; ++s) {
            long section = sections + 40L * s;
            unsigned long address = at(section + 12, 4);
            unsigned long size = at(section + 8, 4);
            if (imports >= address && imports < address + size) {
                long delta = (long)at(section + 20, 4) - (long)address;
                for (descriptor = (long)imports + delta; at(descriptor + 12, 4) != 0;
                     descriptor += 20) {
                    long name = (long)at(descriptor + 12, 4) + delta;
                    if (name < 0 || name >= image_size) {
                        stop(1107,
                             "fatal error LNK1107: invalid or corrupt file: an import's name is "
                             "outside ",
                             file);
                    }
                    printf("    %s\n", (const char*)image + name);
                }
            }
        }
        printf("\n");
    }
    printf("  Summary\n");
    return 0;
}
