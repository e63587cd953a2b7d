quillory_test(build_name LIBS Qt6::Core LABELS root)
# Runs the build's step that names the commit (src/app/install/build_commit.cmake) and the built program.
add_dependencies(test_build_name quillory)
target_compile_definitions(test_build_name PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
