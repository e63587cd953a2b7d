# Start-up to the window mapped on Xvfb, the program (with its data set, and its first run) against a bare Qt
# window program started and ended the same way.
add_executable(bench_startup_window ${CMAKE_CURRENT_LIST_DIR}/bench_startup_window.cpp)
target_link_libraries(bench_startup_window PRIVATE Qt6::Widgets)
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_include_directories(bench_startup PRIVATE ${QUILLORY_SOURCE_ROOT}/tests)
target_compile_definitions(bench_startup PRIVATE QUILLORY_EXE="$<TARGET_FILE:quillory>"
                                                 BARE_WINDOW_EXE="$<TARGET_FILE:bench_startup_window>")
target_link_libraries(bench_startup PRIVATE Qt6::Widgets Qt6::Test xcb)
add_dependencies(bench_startup quillory bench_startup_window)
