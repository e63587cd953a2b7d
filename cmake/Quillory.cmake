# Helpers shared by every folder of the project.
#
# quillory_folder_library(<target> [DEPS <targets>...])
#   A shared library made of the .cpp/.h files of the calling folder (not of its subfolders), installed beside the
#   program in lib/. A folder without sources yields an INTERFACE library, so that dependents can link it already.
#
# quillory_test(<topic> [LIBS <targets>...] [SOURCES <extra files>...] [PROPERTIES <ctest properties>...])
#   Called from tests/<folder>/<topic>.cmake: the QtTest executable test_<topic> built from test_<topic>.cpp
#   beside the calling file, registered with CTest under the label <folder>, run on the offscreen Qt platform.

set(QUILLORY_SOURCE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

function(quillory_folder_library target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(sources)
        file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
        # Shared, so that each of the some 200 programs of the build (the program, the tests, the tools and the
        # benchmarks) refers to the code it runs instead of holding a copy of it: with their debugging information,
        # static copies weighed some 90 MB a test program and 8.5 GB a build tree.
        add_library(${target} SHARED ${sources} ${headers})
        target_include_directories(${target} PUBLIC ${QUILLORY_SOURCE_ROOT}/src)
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
        # No symbol left to be found at run time: a library that calls into a folder it does not name in DEPS (a
        # folder above it) fails to link, as a static library did in the programs that linked only the floors below.
        # Clang's sanitizers leave their runtime to the program, so there the check would refuse every library.
        if(NOT (QUILLORY_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
            target_link_options(${target} PRIVATE LINKER:--no-undefined)
        endif()
        # Installed in lib/ beside the program, each finding the others in its own folder.
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
        install(TARGETS ${target} LIBRARY DESTINATION lib)
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${QUILLORY_SOURCE_ROOT}/src)
        target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
endfunction()

function(quillory_test topic)
    cmake_parse_arguments(ARG "" "" "LIBS;SOURCES;PROPERTIES" ${ARGN})
    set(label ${QUILLORY_TEST_LABEL})
    set(exe test_${topic})
    if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/test_${topic}.cpp)
        message(FATAL_ERROR "test_${topic}.cpp is missing next to ${topic}.cmake")
    endif()
    add_executable(${exe} ${CMAKE_CURRENT_LIST_DIR}/test_${topic}.cpp ${ARG_SOURCES})
    target_link_libraries(${exe} PRIVATE Qt6::Test ${ARG_LIBS})
    # Of the test's own code only the lines, enough for the backtrace of a crash: its full debugging information is
    # mostly the types of the Qt headers it includes, some 4 MB in each of some 190 test programs, twice (object and
    # program). The program's libraries keep theirs whole.
    target_compile_options(${exe} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
    target_include_directories(${exe} PRIVATE ${QUILLORY_SOURCE_ROOT}/src ${QUILLORY_SOURCE_ROOT}/tests)
    target_compile_definitions(${exe} PRIVATE
        QUILLORY_TEST_DATA="${QUILLORY_SOURCE_ROOT}/tests/data"
        QUILLORY_BUILD_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${exe} COMMAND ${exe})
    set_tests_properties(${exe} PROPERTIES
        LABELS ${label}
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
endfunction()
