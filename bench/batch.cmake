# The batch run from CSV to PDF: a generated CSV of E-format slips printed by the batch run on the built-in PDF
# printer, one PDF per slip, against bare per-character QPainter drawing of the same characters.
add_executable(bench_batch ${CMAKE_CURRENT_LIST_DIR}/bench_batch.cpp)
target_compile_definitions(bench_batch PRIVATE QUILLORY_SAMPLES="${QUILLORY_SOURCE_ROOT}/samples"
                                               QUILLORY_MAKE_SAMPLE_HOME="$<TARGET_FILE:make_sample_home>")
target_include_directories(bench_batch PRIVATE ${QUILLORY_SOURCE_ROOT}/tests)
target_link_libraries(bench_batch PRIVATE quillory_core quillory_platform quillory_platform_printer_qt Qt6::Widgets Qt6::Test)
add_dependencies(bench_batch make_sample_home)
