# The data read: a generated CSV of E-format slips read through the import driver without printing, against
# bare line splitting and number parsing of the same file.
add_executable(bench_import ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp)
target_include_directories(bench_import PRIVATE ${QUILLORY_SOURCE_ROOT}/tests)
target_compile_definitions(bench_import PRIVATE QUILLORY_SAMPLES="${QUILLORY_SOURCE_ROOT}/samples")
target_link_libraries(bench_import PRIVATE quillory_core quillory_platform Qt6::Test)
