# The control model and its views with a window of the slip window's size (about 1,800 controls).
add_executable(bench_ui_form ${CMAKE_CURRENT_LIST_DIR}/bench_ui_form.cpp)
target_link_libraries(bench_ui_form PRIVATE quillory_platform_ui_qt)
