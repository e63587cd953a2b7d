# Saving and loading the read-setting list UnionSetFileList.SFL, against writing and reading its bytes bare.
add_executable(bench_set_file_list ${CMAKE_CURRENT_LIST_DIR}/bench_set_file_list.cpp)
target_link_libraries(bench_set_file_list PRIVATE quillory_core)
