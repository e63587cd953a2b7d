# Reading at scale: N slips in one file against N one-slip files in one folder, read through the import driver.
add_executable(bench_read_scale ${CMAKE_CURRENT_LIST_DIR}/bench_read_scale.cpp)
target_include_directories(bench_read_scale PRIVATE ${QUILLORY_SOURCE_ROOT}/tests)
target_compile_definitions(bench_read_scale PRIVATE QUILLORY_SAMPLES="${QUILLORY_SOURCE_ROOT}/samples")
target_link_libraries(bench_read_scale PRIVATE quillory_core quillory_platform Qt6::Test)
