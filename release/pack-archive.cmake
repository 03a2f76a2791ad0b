# Run by CPack once it has installed what ships into ${CPACK_TEMPORARY_DIRECTORY}: packs that
# folder into ${CPACK_PACKAGE_FILE_NAME}.zip or .tar.gz, so that the archive's bytes depend on
# what is in it and on nothing else. Its entries come in name order, with the same owner, modes
# and time (SOURCE_DATE_EPOCH, where it is set) wherever and whenever the archive is made.
set(top ${CPACK_TOPLEVEL_DIRECTORY})
set(folder ${CPACK_PACKAGE_FILE_NAME})
set(archive ${top}/${folder}.${CPACK_PERSON_ARCHIVE})

# The folder and everything in it, in name order (file(GLOB) sorts), relative to ${top}.
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${top} ${top}/${folder}/*)
list(PREPEND entries ${folder})

# Modes from the kind of entry alone, not from the umask: rw-r--r--, or rwxr-xr-x for folders and
# programs.
execute_process(COMMAND chmod -R u=rwX,go=rX ${folder} WORKING_DIRECTORY ${top}
                COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} ${entries}
                    WORKING_DIRECTORY ${top} COMMAND_ERROR_IS_FATAL ANY)
endif()

if(CPACK_PERSON_ARCHIVE STREQUAL "tar.gz")
    execute_process(
        COMMAND tar --create --sort=name --format=gnu --owner=0 --group=0 --numeric-owner
                    --directory=${top} ${folder}
        COMMAND gzip -9 --no-name
        OUTPUT_FILE ${archive}
        COMMAND_ERROR_IS_FATAL ANY)
else()
    # A zip stores local time: UTC, the same everywhere.
    list(JOIN entries "\n" names)
    file(WRITE ${top}/${folder}.names "${names}\n")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip --quiet -9 -X --names-stdin ${archive}
        INPUT_FILE ${top}/${folder}.names
        WORKING_DIRECTORY ${top}
        COMMAND_ERROR_IS_FATAL ANY)
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES ${archive})
