quillory_test(readme_two_clerks LIBS quillory_platform_text quillory_platform_fs Qt6::Core PROPERTIES TIMEOUT 900)
# Runs the built program and the sample's folder maker as the two clerks of the README's shared folder.
add_dependencies(test_readme_two_clerks quillory make_sample_home)
