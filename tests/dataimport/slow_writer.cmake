quillory_test(slow_writer LIBS quillory_core PROPERTIES TIMEOUT 300)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_slow_writer quillory make_sample_home)
