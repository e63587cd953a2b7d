# Run by "cmake --install" after the program is in place: strips the installed program (the build keeps its
# debugging information, the install does not carry it) and writes the desktop's menu entry for the prefix
# installed to. Set by the install rule: QUILLORY_STRIP (the strip command) and QUILLORY_DESKTOP_TEMPLATE.

set(destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

if(NOT QUILLORY_STRIP)
    message(FATAL_ERROR "no strip command: the installed program would keep its debugging information")
endif()
execute_process(COMMAND "${QUILLORY_STRIP}" "${destination}/quillory" RESULT_VARIABLE stripped)
if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "cannot strip ${destination}/quillory (${stripped})")
endif()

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
string(REPLACE "'" "'\\''" program "${CMAKE_INSTALL_PREFIX}/quillory")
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
