quillory_test(sample_window LIBS quillory_core)
# The program folder of the sample is prepared as the build prepares it.
add_dependencies(test_sample_window make_sample_home)
