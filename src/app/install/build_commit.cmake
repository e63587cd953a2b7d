# Run at every build (cmake -P, with SOURCE_DIR and OUTPUT): writes the header that names the commit the program is
# built from, so that two builds of one version can be told apart (quillory --version, the About box). The header is
# rewritten only when what it says changes, so that a build of the same commit compiles nothing again.
# A tree with changes not committed is named as its commit with changes; sources outside git name no commit, and so do
# sources whose repository git does not trust (another user's, where safe.directory does not name it): its settings
# could run commands.

set(commit "")
set(changed 0)
find_program(git_command git)
if(git_command)
    execute_process(
        COMMAND "${git_command}" -C "${SOURCE_DIR}" rev-parse --show-toplevel
        RESULT_VARIABLE in_git OUTPUT_VARIABLE top ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    # Only the sources' own repository names them: a tarball unpacked inside another checkout is outside git.
    if(in_git EQUAL 0 AND EXISTS "${top}" AND EXISTS "${SOURCE_DIR}")
        file(REAL_PATH "${top}" top)
        file(REAL_PATH "${SOURCE_DIR}" source)
    endif()
    if(in_git EQUAL 0 AND top STREQUAL source)
        execute_process(
            COMMAND "${git_command}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
            RESULT_VARIABLE found OUTPUT_VARIABLE commit ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT found EQUAL 0 OR NOT commit MATCHES "^[0-9a-f]+$")
            set(commit "")
        else()
            execute_process(
                COMMAND "${git_command}" -C "${SOURCE_DIR}" --no-optional-locks status --porcelain --untracked-files=no
                RESULT_VARIABLE looked OUTPUT_VARIABLE status ERROR_QUIET)
            # A status that cannot be told is a change: the build is not known to be the commit's.
            if(NOT looked EQUAL 0 OR NOT status STREQUAL "")
                set(changed 1)
            endif()
        endif()
    endif()
endif()

set(header "// Written by src/app/install/build_commit.cmake at each build.
#define QUILLORY_BUILD_COMMIT \"${commit}\"
#define QUILLORY_BUILD_CHANGED ${changed}
")
set(old "")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL header)
    file(WRITE "${OUTPUT}" "${header}")
endif()
