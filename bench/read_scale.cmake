# Reading at scale: N slips in one file against N one-slip files in one folder, read through the import driver
# and run through the batch run onto the built-in PDF printer.
add_executable(bench_read_scale ${CMAKE_CURRENT_LIST_DIR}/bench_read_scale.cpp)
target_include_directories(bench_read_scale PRIVATE ${QUILLORY_SOURCE_ROOT}/tests)
target_compile_definitions(bench_read_scale PRIVATE QUILLORY_SAMPLES="${QUILLORY_SOURCE_ROOT}/samples"
                                                    QUILLORY_MAKE_SAMPLE_HOME="$<TARGET_FILE:make_sample_home>")
target_link_libraries(bench_read_scale PRIVATE quillory_core quillory_platform quillory_platform_printer_qt
                                               Qt6::Widgets Qt6::Test)
add_dependencies(bench_read_scale make_sample_home)
