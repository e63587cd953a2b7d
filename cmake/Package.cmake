# The Debian package of the build (cmake --build build --target quillory_package): what cmake --install puts into
# /opt/quillory, and beside it the profile file that puts the commands on every user's search path and the menu entry
# in the machine's menu (src/app/install/package_files.cmake). An office installs, upgrades and removes it with apt,
# which puts every file in place whole.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillory)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Japanese unified slips keyed or read from data files, printed on their forms")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillory keys or imports Japanese unified slips (CSV and fixed-length Shift-JIS data files through a data layout)
and prints them onto pre-printed forms, in a window or unattended from the command line and its nightly script.")
set(CPACK_PACKAGE_CONTACT "Quillory support <support@brannock.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/quillory)
# quillory_<version>_<architecture>.deb, as apt install ./quillory_3.1.0_amd64.deb names it.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program and its helper are linked with, as dpkg-shlibdeps finds them (Qt, ICU, CUPS's client
# library, fontconfig and the C++ run time)...
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# ... and what the program loads or runs without being linked with it: CUPS's client library (loaded at the first
# printer query, src/platform/printer/qt/cups_library.cpp), the Japanese fonts it prints with, the libraries Qt's xcb
# platform plugin loads to show the window, Qt's own Japanese texts, the desktop's folder names (xdg-user-dir), and for
# the nightly script flock (util-linux), GNU stat, readlink and sync (coreutils), for the back-up and restore commands
# gzip and tar.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcups2, fonts-ipafont-gothic, fonts-ipafont-mincho, libxcb-cursor0, libxkbcommon-x11-0, libxcb-icccm4, libxcb-image0, \
libxcb-keysyms1, libxcb-randr0, libxcb-render-util0, libxcb-shape0, libxcb-xkb1, qt6-translations-l10n, \
xdg-user-dirs, util-linux, coreutils, gzip, tar")
# What an office's machine has beside it (docs/office.md, Packages): a print server for real printers and lpstat for
# the night's QUEUE, cron for the scheduled runs, the manual pages' reader, and the opener of the help page.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups, cups-client, cron, man-db, xdg-utils")
# Folders 0755 and files 0644 (programs 0755), root's, whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/src/app/install/package_files.cmake)
# The maintainer scripts: while dpkg replaces or removes the program, they hold the nights by the installation's lock
# (src/nightly/install_lock.h), which the preinst makes where it is missing and the postrm removes with the package.
set(package_scripts "")
set(PREFIX ${CPACK_PACKAGING_INSTALL_PREFIX})
set(VERSION ${PROJECT_VERSION})
foreach(script preinst postinst prerm postrm)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/src/app/install/package/${script}.in
                   ${CMAKE_BINARY_DIR}/package-scripts/${script} @ONLY)
    list(APPEND package_scripts ${CMAKE_BINARY_DIR}/package-scripts/${script})
endforeach()
unset(PREFIX)
unset(VERSION)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${package_scripts}")
# The package holds the program and what it delivers, not the tests: packing builds nothing but those.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)

add_custom_target(quillory_package
    COMMAND ${CMAKE_CPACK_COMMAND} --config ${CMAKE_BINARY_DIR}/CPackConfig.cmake -B ${CMAKE_BINARY_DIR}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    COMMENT "Making the Debian package"
    VERBATIM)
add_dependencies(quillory_package quillory_delivered)
