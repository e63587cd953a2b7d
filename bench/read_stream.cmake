# The read as a stream: the batch run's peak memory with many slips against few (in one file, and one slip per file
# in a folder), and the CPU time per slip of the first read of a process against a second read in it.
add_executable(bench_read_stream ${CMAKE_CURRENT_LIST_DIR}/bench_read_stream.cpp)
target_include_directories(bench_read_stream PRIVATE ${QUILLORY_SOURCE_ROOT}/tests)
target_compile_definitions(bench_read_stream PRIVATE QUILLORY_SAMPLES="${QUILLORY_SOURCE_ROOT}/samples"
                                                     QUILLORY_EXE="$<TARGET_FILE:quillory>"
                                                     QUILLORY_MAKE_SAMPLE_HOME="$<TARGET_FILE:make_sample_home>")
target_link_libraries(bench_read_stream PRIVATE quillory_core quillory_platform Qt6::Test)
add_dependencies(bench_read_stream quillory make_sample_home)
