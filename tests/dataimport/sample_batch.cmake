quillory_test(sample_batch LIBS quillory_core)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_sample_batch quillory make_sample_home)
