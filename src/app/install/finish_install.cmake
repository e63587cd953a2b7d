# Run by "cmake --install" after every other rule has put its files: puts the commands into the prefix's bin/ and
# writes the desktop's menu entry for the prefix, each in place whole as every file of the install
# (install_whole.cmake). The prefix is known only now: it may be given to "cmake --install --prefix".
# Set by the install rule: QUILLORY_DESKTOP_TEMPLATE.

# The commands on the search path that a profile file gives every user: links, so that the program still finds the
# files it delivers beside itself (the kernel names it by the file the link leads to) and the nightly script the
# program beside it.
foreach(command quillory quillory-nightly quillory-backup quillory-restore)
    quillory_install_link("../${command}" bin "${command}")
endforeach()

# The entry names the program and its icon by their full paths: an /opt prefix is on no search path. A clerk's
# program folder is QUILLORY_HOME from the session, else ~/quillory, as the office guide names it. The shell command
# is one argument of Exec, quoted as desktop entries quote: ", `, $ and \ take a backslash, and the file's string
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

quillory_install_folder(share/applications applications)
set(entry_part "${applications}/.quillory.desktop.part")
file(READ "${QUILLORY_DESKTOP_TEMPLATE}" template)
string(CONFIGURE "${template}" content @ONLY)
file(REMOVE "${entry_part}")
quillory_install_write_part("${content}" "${entry_part}" "${applications}" "${applications}/quillory.desktop")
file(CHMOD "${entry_part}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
message(STATUS "Installing: ${applications}/quillory.desktop")
quillory_install_publish("${entry_part}" "${applications}/quillory.desktop")

# The installation's lock, which holds the nights while an upgrade replaces the program (src/nightly/install_lock.h):
# made once, empty, the installer's to write and everybody's to read, and never replaced (a lock file renamed over
# would not be the one held). The package makes its own in its preinst and leaves it out of the files it holds.
set(nights_lock "${CMAKE_INSTALL_PREFIX}/nights.lock")
if("$ENV{DESTDIR}" STREQUAL "" AND NOT EXISTS "${nights_lock}" AND NOT IS_SYMLINK "${nights_lock}")
    message(STATUS "Installing: ${nights_lock}")
    file(TOUCH "${nights_lock}")
    file(CHMOD "${nights_lock}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
