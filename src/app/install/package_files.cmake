# Run by CPack as it stages the Debian package (CPACK_INSTALL_SCRIPTS, cmake/Package.cmake), into the staging folder
# that DESTDIR names: the files of the package that an install from the sources leaves to the administrator
# (docs/office.md), as the package manager puts them on the machine. The profile file puts the commands, and so their
# manual pages, on every user's search path and gives every user a program folder, ~/quillory; the link in the
# machine's menu folder shows the installed entry in the desktops' menus, which do not look under /opt.

set(prefix "${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT prefix MATCHES "^/[^\r\n\"'$`\\]*$")
    message(FATAL_ERROR "the package's prefix cannot stand in a profile file: ${prefix}")
endif()
set(staged "$ENV{DESTDIR}")
if(staged STREQUAL "")
    message(FATAL_ERROR "no staging folder: package_files.cmake is CPack's")
endif()

# The folders as the machine has them, whatever the umask of whoever packs.
foreach(folder etc etc/profile.d usr usr/share usr/share/applications)
    file(MAKE_DIRECTORY "${staged}/${folder}")
    file(CHMOD "${staged}/${folder}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                  WORLD_READ WORLD_EXECUTE)
endforeach()

file(READ "${CMAKE_CURRENT_LIST_DIR}/quillory.sh.in" profile)
string(REPLACE "@PREFIX@" "${prefix}" profile "${profile}")
file(WRITE "${staged}/etc/profile.d/quillory.sh" "${profile}")
file(CHMOD "${staged}/etc/profile.d/quillory.sh" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

file(CREATE_LINK "${prefix}/share/applications/quillory.desktop" "${staged}/usr/share/applications/quillory.desktop"
     RESULT linked SYMBOLIC)
if(NOT linked EQUAL 0)
    message(FATAL_ERROR "cannot make the menu's link: ${linked}")
endif()
