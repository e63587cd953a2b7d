# Not a benchmark: what a read does, written out (every Change that runs, every control and value that changes,
# every stored slip's bytes) for a fixed set of generated data files; compared before and after work on the
# read's speed.
add_executable(import_trace ${CMAKE_CURRENT_LIST_DIR}/import_trace.cpp)
target_include_directories(import_trace PRIVATE ${QUILLORY_SOURCE_ROOT}/tests)
target_link_libraries(import_trace PRIVATE quillory_core quillory_platform Qt6::Test)
