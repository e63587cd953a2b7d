# Run by "cmake --install" after every other rule has put its files: strips the installed program, the nightly
# script's helper and the back-up and restore commands (the build keeps their symbols and debugging information; the
# install carries neither), puts the commands into the prefix's bin/, fills the prefix installed to into the manual
# pages and writes the desktop's menu entry for it. The prefix is known only now: it may be given to "cmake --install
# --prefix".
# Set by the install rule:
# QUILLORY_STRIP (the strip command) and QUILLORY_DESKTOP_TEMPLATE.

set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

if(NOT QUILLORY_STRIP)
    message(FATAL_ERROR "no strip command: the installed program would keep its debugging information")
endif()
foreach(binary quillory quillory-nightly-helper quillory-backup quillory-restore)
    set(binary "${destination}/${binary}")
    execute_process(COMMAND "${QUILLORY_STRIP}" "${binary}" RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
        message(FATAL_ERROR "cannot strip ${binary} (${stripped})")
    endif()
endforeach()

# The commands on the search path that a profile file gives every user: links, so that the program still finds the
# files it delivers beside itself (the kernel names it by the file the link leads to) and the nightly script the
# program beside it.
file(MAKE_DIRECTORY "${destination}/bin")
foreach(command quillory quillory-nightly quillory-backup quillory-restore)
    set(link "${destination}/bin/${command}")
    message(STATUS "Installing: ${link}")
    file(CREATE_LINK "../${command}" "${link}" RESULT linked SYMBOLIC)
    if(NOT linked EQUAL 0)
        message(FATAL_ERROR "cannot make ${link}: ${linked}")
    endif()
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
endforeach()

# Each manual page this install put in place names the installed files by their full paths: @PREFIX@ in the sources.
# Only the pages of this install are touched, not others of a shared folder such as /usr/local/share/man.
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    if(file MATCHES "/share/man/man[1-9]/[^/]+\\.[1-9]$")
        file(READ "${file}" page)
        # A backslash of the prefix is written as the formatter's escape for one.
        string(REPLACE "\\" "\\e" prefix "${CMAKE_INSTALL_PREFIX}")
        string(REPLACE "@PREFIX@" "${prefix}" filled "${page}")
        if(NOT filled STREQUAL page)
            file(WRITE "${file}" "${filled}")
        endif()
    endif()
endforeach()

# The entry names the program and its icon by their full paths: an /opt prefix is on no search path. A clerk's
# program folder is QUILLORY_HOME from the session, else ~/quillory, as the README names it. The shell command is
# one argument of Exec, quoted as desktop entries quote: ", `, $ and \ take a backslash, and the file's string
# rules double every backslash; % is written %%.
function(exec_quoted text out)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "`" "\\`" text "${text}")
    string(REPLACE "$" "\\$" text "${text}")
    string(REPLACE "%" "%%" text "${text}")
    string(REPLACE "\\" "\\\\" text "${text}")
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()
# The program's path for the shell, single-quoted (a ' inside as '\'').
string(REPLACE "'" "'\\''" program "${CMAKE_INSTALL_PREFIX}/bin/quillory")
exec_quoted("export QUILLORY_HOME=\"\${QUILLORY_HOME:-\$HOME/quillory}\"; exec '${program}'" command)
set(QUILLORY_DESKTOP_EXEC "sh -c ${command}")
set(QUILLORY_DESKTOP_ICON "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/scalable/apps/quillory.svg")
if(QUILLORY_DESKTOP_ICON MATCHES "[\r\n]" OR program MATCHES "[\r\n]")
    message(FATAL_ERROR "a line break in the prefix cannot stand in a desktop entry: ${CMAKE_INSTALL_PREFIX}")
endif()

set(entry "${destination}/share/applications/quillory.desktop")
message(STATUS "Installing: ${entry}")
file(READ "${QUILLORY_DESKTOP_TEMPLATE}" template)
string(CONFIGURE "${template}" content @ONLY)
file(MAKE_DIRECTORY "${destination}/share/applications")
file(WRITE "${entry}" "${content}")
file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
