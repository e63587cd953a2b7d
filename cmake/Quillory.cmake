# Helpers shared by every folder of the project.
#
# quillory_folder_library(<target> [DEPS <targets>...])
#   A static library made of the .cpp/.h files of the calling folder (not of its subfolders).
#   A folder without sources yields an INTERFACE library, so that dependents can link it already.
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
        add_library(${target} STATIC ${sources} ${headers})
        target_include_directories(${target} PUBLIC ${QUILLORY_SOURCE_ROOT}/src)
        target_link_libraries(${target} PUBLIC ${ARG_DEPS})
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
