# Included by cmake --install (and by CPack's install) before any rule of the program's: the functions by which every
# file of the install is put in place whole. A file is made complete beside its place under a hidden name, synced, and
# renamed over the old one: a program that runs keeps its old file (its text stays mapped, a running script reads on),
# one that starts meanwhile finds the old file or the new, never one half written nor none, and an install that fails
# leaves every file it had not reached as it was. Folders the install makes are 0755 and files 0644 (programs 0755),
# whatever the umask of whoever installs.

# The folder of the prefix a rule installs into, made where missing: each folder made here gets 0755.
function(quillory_install_folder folder out)
    set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    set(missing "")
    if(NOT folder STREQUAL ".")
        string(APPEND path "/${folder}")
    endif()
    set(up "${path}")
    while(NOT IS_DIRECTORY "${up}")
        list(PREPEND missing "${up}")
        get_filename_component(up "${up}" DIRECTORY)
    endwhile()
    foreach(made IN LISTS missing)
        file(MAKE_DIRECTORY "${made}")
        file(CHMOD "${made}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                          WORLD_EXECUTE)
        get_filename_component(parent "${made}" DIRECTORY)
        quillory_install_sync("${parent}")
    endforeach()
    set(${out} "${path}" PARENT_SCOPE)
endfunction()

# fsync through coreutils' sync, which names what it could not sync.
function(quillory_install_sync path)
    execute_process(COMMAND sync -- "${path}" RESULT_VARIABLE synced ERROR_VARIABLE why)
    if(NOT synced EQUAL 0)
        message(FATAL_ERROR "cannot sync ${path}: ${why}")
    endif()
endfunction()

# What strip, run by earlier installs on a file in place, left in `folder` when it was killed: its temporary, named st
# and six letters, a program (it begins as one) that nothing else of the prefix is named like.
function(quillory_install_sweep_strip_leftovers folder)
    file(GLOB leftovers LIST_DIRECTORIES false "${folder}/st??????")
    foreach(leftover IN LISTS leftovers)
        get_filename_component(name "${leftover}" NAME)
        if(NOT name MATCHES "^st[A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9][A-Za-z0-9]$"
           OR IS_SYMLINK "${leftover}")
            continue()
        endif()
        file(READ "${leftover}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            message(STATUS "Removing what a strip cut short left: ${leftover}")
            file(REMOVE "${leftover}")
        endif()
    endforeach()
endfunction()

# The room that `source` takes stripped, in words: measured by stripping it into the build's own scratch folder.
function(quillory_install_stripped_size source out)
    set(room "as much as ${source} without its debugging information (it could not be measured)")
    if(QUILLORY_INSTALL_SCRATCH)
        file(MAKE_DIRECTORY "${QUILLORY_INSTALL_SCRATCH}")
        get_filename_component(name "${source}" NAME)
        set(measured "${QUILLORY_INSTALL_SCRATCH}/${name}")
        execute_process(COMMAND "${QUILLORY_STRIP}" -o "${measured}" "${source}" RESULT_VARIABLE stripped
                        OUTPUT_QUIET ERROR_QUIET)
        if(stripped EQUAL 0)
            file(SIZE "${measured}" bytes)
            set(room "${bytes} bytes")
        endif()
        file(REMOVE "${measured}")
    endif()
    set(${out} "${room}" PARENT_SCOPE)
endfunction()

# The bytes free in `folder` for its owner's writes, in `out`; -1 where they cannot be told.
function(quillory_install_free_bytes folder out)
    execute_process(COMMAND stat -f -c "%a %S" -- "${folder}" RESULT_VARIABLE looked OUTPUT_VARIABLE said
                    ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(free -1)
    if(looked EQUAL 0 AND said MATCHES "^([0-9]+) ([0-9]+)$")
        math(EXPR free "${CMAKE_MATCH_1} * ${CMAKE_MATCH_2}")
    endif()
    set(${out} ${free} PARENT_SCOPE)
endfunction()

# Ends the install with `why` about the file `final` (of the folder `folder`), its hidden part removed: where the folder
# lacks the room the file needs (`room`, in bytes where known, else in words, with `most` bytes it cannot exceed),
# saying so; else saying only `why`, whose cause was another (a strip killed). Either way it names what this install
# has already put in place, which stays.
function(quillory_install_failed folder final part why room most)
    file(REMOVE "${part}")
    set(said "${why}")
    quillory_install_free_bytes("${folder}" free)
    if(room MATCHES "^[0-9]+$")
        if(free LESS 0 OR free LESS room)
            string(APPEND said "; ${final} needs ${room} bytes in ${folder}")
        endif()
    elseif(free LESS 0 OR free LESS most)
        string(APPEND said "; ${final} needs ${room} in ${folder}")
    endif()
    list(LENGTH CMAKE_INSTALL_MANIFEST_FILES replaced)
    if(replaced EQUAL 0)
        string(APPEND said "; this install replaced no file")
    else()
        list(JOIN CMAKE_INSTALL_MANIFEST_FILES ", " names)
        string(APPEND said "; this install has put ${replaced} files in place, which stay: ${names}")
    endif()
    message(FATAL_ERROR "${said}")
endfunction()

# Writes `text` as the hidden part `part` of the file `final` of the folder `folder`, by printf, whose failure (a prefix
# without room) is a status: a write of the install's own that fails would end the install where it stands, its part
# left behind.
function(quillory_install_write_part text part folder final)
    string(LENGTH "${text}" room)
    execute_process(COMMAND printf %s "${text}" OUTPUT_FILE "${part}" RESULT_VARIABLE written ERROR_VARIABLE why)
    set(size -1)
    if(EXISTS "${part}")
        file(SIZE "${part}" size)
    endif()
    if(NOT written EQUAL 0 OR NOT size EQUAL room)
        string(STRIP "${why}" why)
        quillory_install_failed("${folder}" "${final}" "${part}" "cannot write ${part} (${written}: ${why})" "${room}"
                                "${room}")
    endif()
endfunction()

# Puts what `part` (a hidden file beside it, complete) holds at `final`, and notes it in the install's manifest.
macro(quillory_install_publish part final)
    quillory_install_sync("${part}")
    file(RENAME "${part}" "${final}" RESULT renamed)
    if(NOT renamed EQUAL 0)
        message(FATAL_ERROR "cannot put ${final} in place: ${renamed}")
    endif()
    get_filename_component(published_folder "${final}" DIRECTORY)
    quillory_install_sync("${published_folder}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${final}")
endmacro()

# quillory_install_whole(<source> <folder of the prefix> [PROGRAM] [STRIP] [FILL_PREFIX] [NAME <name>])
# PROGRAM: mode 0755. STRIP: without the symbols and debugging information the build keeps. FILL_PREFIX: @PREFIX@
# replaced by the prefix installed to, written as the formatter of manual pages escapes a backslash.
macro(quillory_install_whole source folder)
    cmake_parse_arguments(WHOLE "PROGRAM;STRIP;FILL_PREFIX" "NAME" "" ${ARGN})
    quillory_install_folder("${folder}" whole_folder)
    if(WHOLE_NAME)
        set(whole_name "${WHOLE_NAME}")
    else()
        get_filename_component(whole_name "${source}" NAME)
    endif()
    set(whole_final "${whole_folder}/${whole_name}")
    # One hidden name per file: a part that an install cut short left there is made anew.
    set(whole_part "${whole_folder}/.${whole_name}.part")
    message(STATUS "Installing: ${whole_final}")
    file(REMOVE "${whole_part}")
    if(WHOLE_FILL_PREFIX)
        file(READ "${source}" whole_text)
        string(REPLACE "\\" "\\e" whole_prefix "${CMAKE_INSTALL_PREFIX}")
        string(REPLACE "@PREFIX@" "${whole_prefix}" whole_text "${whole_text}")
        quillory_install_write_part("${whole_text}" "${whole_part}" "${whole_folder}" "${whole_final}")
    elseif(WHOLE_STRIP)
        if(NOT QUILLORY_STRIP)
            message(FATAL_ERROR "no strip command: the installed program would keep its debugging information")
        endif()
        quillory_install_sweep_strip_leftovers("${whole_folder}")
        # strip writes the program without its debugging information straight into the part: the unstripped program
        # (some hundred megabytes) never stands in the prefix, nor strip's own temporary, which it makes beside a
        # file it strips in place and leaves there when it is killed.
        execute_process(COMMAND "${QUILLORY_STRIP}" -o "${whole_part}" "${source}" RESULT_VARIABLE whole_stripped
                        ERROR_VARIABLE whole_why)
        if(NOT whole_stripped EQUAL 0)
            file(REMOVE "${whole_part}")
            string(STRIP "${whole_why}" whole_why)
            quillory_install_stripped_size("${source}" whole_room)
            string(REGEX REPLACE " bytes$" "" whole_room "${whole_room}")
            file(SIZE "${source}" whole_most)
            quillory_install_failed("${whole_folder}" "${whole_final}" "${whole_part}"
                                    "cannot strip ${source} into ${whole_part} (${whole_stripped}: ${whole_why})"
                                    "${whole_room}" "${whole_most}")
        endif()
    else()
        file(COPY_FILE "${source}" "${whole_part}" RESULT whole_copied)
        if(NOT whole_copied EQUAL 0)
            file(SIZE "${source}" whole_room)
            quillory_install_failed("${whole_folder}" "${whole_final}" "${whole_part}"
                                    "cannot copy ${source} to ${whole_part}: ${whole_copied}" "${whole_room}"
                                    "${whole_room}")
        endif()
    endif()
    if(WHOLE_PROGRAM)
        file(CHMOD "${whole_part}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)
    else()
        file(CHMOD "${whole_part}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
    quillory_install_publish("${whole_part}" "${whole_final}")
endmacro()

# A symbolic link `name` in the folder of the prefix, pointing at `target`, put in place as a file is.
macro(quillory_install_link target folder name)
    quillory_install_folder("${folder}" link_folder)
    set(link_final "${link_folder}/${name}")
    set(link_part "${link_folder}/.${name}.part")
    message(STATUS "Installing: ${link_final}")
    file(REMOVE "${link_part}")
    file(CREATE_LINK "${target}" "${link_part}" RESULT linked SYMBOLIC)
    if(NOT linked EQUAL 0)
        message(FATAL_ERROR "cannot make ${link_final}: ${linked}")
    endif()
    file(RENAME "${link_part}" "${link_final}" RESULT renamed)
    if(NOT renamed EQUAL 0)
        message(FATAL_ERROR "cannot put ${link_final} in place: ${renamed}")
    endif()
    quillory_install_sync("${link_folder}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link_final}")
endmacro()
