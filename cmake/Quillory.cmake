# Helpers shared by every folder of the project.
#
# quillory_folder_library(<target> [PARTS <subfolders>...] [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
#   The library of the calling folder: its .cpp/.h files, and those of the subfolders named in PARTS (a subfolder
#   that calls its parent back, as its parent calls it, so that the two cannot be libraries of their own:
#   slipwindow/fieldengine). A subfolder that is no part of its parent's library (common/text, slipmodel/tables below
#   their parents, dataimport/read beside its parent) calls this in a CMakeLists.txt of its own, which its parent's
#   adds, and its library is quillory_<folder>_<subfolder>. Built as <target>_objects, an object library compiled
#   once, and from those objects the shared library <target> that the tests, the tools and the benchmarks link. DEPS
#   are the folders' libraries below it (quillory_<folder>, the platform's quillory_platform_<folder>) and the outside
#   libraries its headers use; PRIVATE_DEPS those only its sources use. A folder without sources yields INTERFACE
#   libraries, so that dependents can link them already.
#
# quillory_link_objects(<executable> <folder libraries>...)
#   Links into the executable the objects of those folders' libraries and of every folder below them, in floor
#   order, instead of their shared libraries: a program that loads none of the libraries at its start.
#
# quillory_test(<topic> [LIBS <targets>...] [SOURCES <extra files>...] [LABELS <needs>...]
#                [PROPERTIES <ctest properties>...])
#   Called from tests/<folder>/<topic>.cmake: the QtTest executable test_<topic> built from test_<topic>.cpp
#   beside the calling file, registered with CTest under the label <folder> (its path below tests/, such as platform/fs),
#   run on the offscreen Qt platform. LABELS add what the test needs beyond a build and a temporary folder, so that a
#   machine without it can leave the test out (ctest -LE 'x11|cups'): x11 (an X server, Xvfb, of its own), cups (a
#   print server of its own, cupsd with cups-pdf), slow (a run of minutes rather than seconds); and root, rows that
#   need the superuser (other users' ids, set-id programs, mount namespaces, files given to another owner, the
#   kernel's fanotify), which skip without it, saying why, while the test's other rows run.
#
# quillory_install(<files>... DESTINATION <folder of the prefix> [PROGRAM] [STRIP] [FILL_PREFIX])
#   An install rule for the files (generator expressions allowed) that puts each in place whole, by the functions of
#   src/app/install/install_whole.cmake: PROGRAM gives mode 0755, STRIP takes the symbols and debugging information
#   out, FILL_PREFIX writes the prefix installed to for @PREFIX@.

set(QUILLORY_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(quillory_folder_library target)
    cmake_parse_arguments(ARG "" "" "PARTS;DEPS;PRIVATE_DEPS" ${ARGN})
    set(folders ${CMAKE_CURRENT_SOURCE_DIR})
    foreach(part ${ARG_PARTS})
        list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/${part})
    endforeach()
    list(TRANSFORM folders APPEND /*.cpp OUTPUT_VARIABLE source_patterns)
    list(TRANSFORM folders APPEND /*.h OUTPUT_VARIABLE header_patterns)
    file(GLOB sources CONFIGURE_DEPENDS ${source_patterns})
    # The objects take the objects' side of the folders below them: their include folders and outside libraries,
    # never their shared libraries, so that a program linking the objects loads none.
    set(folder_deps)
    foreach(dep ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
        if(dep MATCHES "^quillory_")
            if(NOT TARGET ${dep}_objects)
                message(FATAL_ERROR "${target}: ${dep} is no folder library defined before it")
            endif()
            list(APPEND folder_deps ${dep})
        endif()
    endforeach()
    list(TRANSFORM ARG_DEPS REPLACE "^(quillory_.*)$" "\\1_objects" OUTPUT_VARIABLE object_deps)
    list(TRANSFORM ARG_PRIVATE_DEPS REPLACE "^(quillory_.*)$" "\\1_objects" OUTPUT_VARIABLE object_private_deps)
    set_property(GLOBAL APPEND PROPERTY QUILLORY_FOLDER_LIBRARIES ${target})
    set_property(GLOBAL PROPERTY QUILLORY_FOLDER_DEPS_${target} ${folder_deps})
    if(sources)
        file(GLOB headers CONFIGURE_DEPENDS ${header_patterns})
        add_library(${target}_objects OBJECT ${sources} ${headers})
        set_target_properties(${target}_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_include_directories(${target}_objects PUBLIC ${QUILLORY_SOURCE_ROOT}/src)
        target_link_libraries(${target}_objects PUBLIC ${object_deps} PRIVATE ${object_private_deps})
        # Shared, so that each of the some 270 programs of the build (the tests, the tools and the benchmarks) refers
        # to the code it runs instead of holding a copy of it: with their debugging information, static copies
        # weighed some 90 MB a test program and 8.5 GB a build tree.
        add_library(${target} SHARED $<TARGET_OBJECTS:${target}_objects>)
        set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX AUTOMOC OFF)
        target_include_directories(${target} PUBLIC ${QUILLORY_SOURCE_ROOT}/src)
        target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
        # No symbol left to be found at run time: a library that calls into a folder it does not name in DEPS (a
        # folder above it) fails to link, as a static library did in the programs that linked only the floors below.
        # Clang's sanitizers leave their runtime to the program, so there the check would refuse every library.
        if(NOT (QUILLORY_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
            target_link_options(${target} PRIVATE LINKER:--no-undefined)
        endif()
    else()
        add_library(${target}_objects INTERFACE)
        target_include_directories(${target}_objects INTERFACE ${QUILLORY_SOURCE_ROOT}/src)
        target_link_libraries(${target}_objects INTERFACE ${object_deps})
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${QUILLORY_SOURCE_ROOT}/src)
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

function(quillory_link_objects executable)
    get_property(libraries GLOBAL PROPERTY QUILLORY_FOLDER_LIBRARIES)
    set(wanted ${ARGN})
    set(closure)
    while(wanted)
        list(POP_FRONT wanted library)
        if(library IN_LIST closure)
            continue()
        endif()
        if(NOT library IN_LIST libraries)
            message(FATAL_ERROR "${executable}: ${library} is no folder library")
        endif()
        get_property(deps GLOBAL PROPERTY QUILLORY_FOLDER_DEPS_${library})
        list(APPEND closure ${library})
        list(APPEND wanted ${deps})
    endwhile()
    # Lowest floor first: the objects' static data is set up in link order, as the shared libraries' was, each after
    # the libraries it needs.
    foreach(library ${libraries})
        if(library IN_LIST closure)
            target_link_libraries(${executable} PRIVATE ${library}_objects)
        endif()
    endforeach()
endfunction()

function(quillory_test topic)
    cmake_parse_arguments(ARG "" "" "LIBS;SOURCES;LABELS;PROPERTIES" ${ARGN})
    foreach(need ${ARG_LABELS})
        if(NOT need MATCHES "^(root|x11|cups|slow)$")
            message(FATAL_ERROR "test_${topic}: LABELS ${need}: the needs are root, x11, cups and slow")
        endif()
    endforeach()
    set(label ${QUILLORY_TEST_LABEL} ${ARG_LABELS})
    set(exe test_${topic})
    if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/test_${topic}.cpp)
        message(FATAL_ERROR "test_${topic}.cpp is missing next to ${topic}.cmake")
    endif()
    add_executable(${exe} ${CMAKE_CURRENT_LIST_DIR}/test_${topic}.cpp ${ARG_SOURCES})
    target_link_libraries(${exe} PRIVATE Qt6::Test ${ARG_LIBS})
    # Of the test's own code only the lines, enough for the backtrace of a crash: its full debugging information is
    # mostly the types of the Qt headers it includes, some 4 MB in each of some 250 test programs, twice (object and
    # program). The program's libraries keep theirs whole.
    target_compile_options(${exe} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
    target_include_directories(${exe} PRIVATE ${QUILLORY_SOURCE_ROOT}/src ${QUILLORY_SOURCE_ROOT}/tests)
    target_compile_definitions(${exe} PRIVATE
        QUILLORY_TEST_DATA="${QUILLORY_SOURCE_ROOT}/tests/data"
        QUILLORY_BUILD_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
        LABELS "${label}"
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
        TIMEOUT 300)
    if(ARG_PROPERTIES)
        set_tests_properties(${exe} PROPERTIES ${ARG_PROPERTIES})
    endif()
    # The sanitizers make every process several times slower; the tests that start hundreds of children (killed
    # writers, batch runs) would pass their time limit without anything being wrong.
    if(QUILLORY_SANITIZE)
        get_test_property(${exe} TIMEOUT timeout)
        math(EXPR timeout "${timeout} * 4")
        set_tests_properties(${exe} PROPERTIES TIMEOUT ${timeout})
    endif()
    # QtTest's own watchdog (five minutes a test function unless QTEST_FUNCTION_TIMEOUT says otherwise) is given the
    # test's time limit: the watchdog of Qt 6.4 misses the end of a function whose next one starts before its thread
    # is scheduled, and then times the functions after it together, so that on a loaded machine it ends a whole test
    # program at five minutes whatever its limit.
    get_test_property(${exe} TIMEOUT timeout)
    math(EXPR watchdog "${timeout} * 1000")
    set_property(TEST ${exe} APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${watchdog}")
endfunction()

function(quillory_install)
    cmake_parse_arguments(ARG "PROGRAM;STRIP;FILL_PREFIX" "DESTINATION" "" ${ARGN})
    set(options "")
    foreach(option PROGRAM STRIP FILL_PREFIX)
        if(ARG_${option})
            string(APPEND options " ${option}")
        endif()
    endforeach()
    foreach(file ${ARG_UNPARSED_ARGUMENTS})
        # A path of the calling folder, as install(FILES) takes it; a target's file as a generator expression.
        if(NOT file MATCHES "^\\$<" AND NOT IS_ABSOLUTE "${file}")
            set(file "${CMAKE_CURRENT_SOURCE_DIR}/${file}")
        endif()
        install(CODE "quillory_install_whole(\"${file}\" \"${ARG_DESTINATION}\"${options})")
    endforeach()
endfunction()
