# The data read in the window: "データ読込" on the started program with its views on Xvfb, against the same read
# through the import driver without views, in the same run.
add_executable(bench_window_read ${CMAKE_CURRENT_LIST_DIR}/bench_window_read.cpp)
target_include_directories(bench_window_read PRIVATE ${QUILLORY_SOURCE_ROOT}/tests)
target_compile_definitions(bench_window_read PRIVATE QUILLORY_SAMPLES="${QUILLORY_SOURCE_ROOT}/samples")
target_link_libraries(bench_window_read PRIVATE quillory_core quillory_platform Qt6::Widgets Qt6::Test xcb)
