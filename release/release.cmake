# Everything about what ships: what `cmake --install` puts where; the Windows version resource;
# the release build (PERSON_RELEASE), a program that runs on its own; and how CPack packs it all
# into the release archives, person-VERSION-win32.zip and person-VERSION-linux-x86_64.tar.gz
# (see release/make.sh).
include(GNUInstallDirs)

# A Windows user unzips one folder and finds the program beside its licence and docs, and the
# launcher that a double click runs it with; on Linux the files go where the file system
# hierarchy puts them.
file(STRINGS ${PROJECT_SOURCE_DIR}/release/docs.txt person_docs REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS release/docs.txt)
if(WIN32)
    install(TARGETS person RUNTIME DESTINATION .)
    install(FILES release/run-person.cmd DESTINATION .)
    # Each doc as NAME.txt, which a double click opens in Notepad. The Notepad of Windows XP and 7
    # ends a line only at CR LF, and reads UTF-8 only after a byte-order mark; and the docs name
    # the files the zip holds.
    string(ASCII 239 187 191 utf8_bom)
    string(ASCII 1 first_ascii)
    string(ASCII 127 last_ascii)
    foreach(doc IN LISTS person_docs)
        # Quoted throughout, so that a ; or [ in the text stays as it is.
        file(READ ${PROJECT_SOURCE_DIR}/${doc} text)
        # A doc's name that stands on its own becomes the name it ships under; in a path
        # (share/doc/person/LICENSE) it names a file of the tarball, and stays. The pattern eats
        # the character after a name, so the second of two names one character apart needs a
        # second pass.
        foreach(named IN LISTS person_docs)
            cmake_path(GET named STEM LAST_ONLY named_stem)
            string(REPLACE "." "\\." named_pattern "${named}")
            foreach(pass IN ITEMS first second)
                string(REGEX REPLACE "([^A-Za-z0-9_./-])${named_pattern}([^A-Za-z0-9_.-]|\\.[^A-Za-z0-9_-])"
                       "\\1${named_stem}.txt\\2" text "${text}")
            endforeach()
        endforeach()
        string(REPLACE "\n" "\r\n" text "${text}")
        if(text MATCHES "[^${first_ascii}-${last_ascii}]")
            string(PREPEND text "${utf8_bom}")
        endif()
        cmake_path(GET doc STEM LAST_ONLY stem)
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/windows-docs/${stem}.txt "${text}")
        install(FILES ${CMAKE_CURRENT_BINARY_DIR}/windows-docs/${stem}.txt DESTINATION .)
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${person_docs})
else()
    install(TARGETS person RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES doc/person.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES ${person_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The licence's copyright line, for the Windows version resource.
file(STRINGS LICENSE person_copyright LIMIT_COUNT 1 REGEX "^Copyright ")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)

# What Explorer shows under Properties, Details for person.exe.
if(WIN32)
    enable_language(RC)
    configure_file(release/version.rc.in version.rc @ONLY)
    target_sources(person PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
endif()

# The release build: a program that runs on its own, anywhere its platform runs, built the same
# byte for byte from the same commit wherever the checkout is.
option(PERSON_RELEASE "Build the standalone program of the release archives" OFF)
if(PERSON_RELEASE)
    target_compile_options(person_options INTERFACE
        $<${gnu_style_compiler}:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.
                                -ffile-prefix-map=${CMAKE_BINARY_DIR}=.>)
    # On Linux, a static PIE: no shared library at all, not even the C library or the loader,
    # so it runs whatever glibc and libstdc++ a system has (MinGW builds are static already).
    # Its relocations are read-only once made (full RELRO), and packed (RELR): its own start-up
    # code applies a packed table of relative relocations far faster than one RELA entry each.
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # A linker only warns of a -z keyword it does not know, and links on without it.
        include(CheckLinkerFlag)
        check_linker_flag(CXX LINKER:--fatal-warnings,-z,pack-relative-relocs
                          PERSON_LINKER_PACKS_RELOCATIONS)
        if(NOT PERSON_LINKER_PACKS_RELOCATIONS)
            message(FATAL_ERROR "the linker cannot pack relative relocations (-z pack-relative-relocs "
                                "needs binutils 2.38 or newer), so the release program would start "
                                "slower than it should")
        endif()
        set_target_properties(person person_lib PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_link_options(person PRIVATE -static-pie LINKER:-z,relro,-z,now,-z,pack-relative-relocs)
    endif()
endif()

# CPack installs what ships into a folder of its own; pack-archive.cmake then packs it,
# because CPack's own ZIP and TGZ take the files in the order the file system lists them, which
# differs from one file system to another, and so would the archives' bytes.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/pack-archive.cmake)
# The archive's name ends in the system: CPack's own win32 or win64, or linux-x86_64.
if(WIN32)
    set(CPACK_PERSON_ARCHIVE zip)
else()
    set(CPACK_PERSON_ARCHIVE tar.gz)
    string(TOLOWER ${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR} CPACK_SYSTEM_NAME)
endif()
include(CPack)
