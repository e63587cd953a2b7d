# Keying a quantity into a detail box of the slip window: the control model, the Qt view, and bare Qt.
add_executable(bench_keystroke ${CMAKE_CURRENT_LIST_DIR}/bench_keystroke.cpp)
target_include_directories(bench_keystroke PRIVATE ${QUILLORY_SOURCE_ROOT}/tests)
target_link_libraries(bench_keystroke PRIVATE quillory_core quillory_platform Qt6::Test)
