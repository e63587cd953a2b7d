quillory_test(readme_two_clerks LIBS quillory_platform_text quillory_platform_fs Qt6::Core LABELS root PROPERTIES TIMEOUT 900)
# Runs the built program and the sample's folder maker as the two clerks of the README's shared folder, and the back-up
# and restore commands as installed (cmake --install of what quillory_delivered builds).
add_dependencies(test_readme_two_clerks quillory_delivered make_sample_home)
target_compile_definitions(test_readme_two_clerks PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
