# The automatic search of a read setting over a large inbox folder, against a bare listing with the same checks.
add_executable(bench_auto_select ${CMAKE_CURRENT_LIST_DIR}/bench_auto_select.cpp)
target_link_libraries(bench_auto_select PRIVATE quillory_core)
