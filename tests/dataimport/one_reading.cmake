quillory_test(one_reading LIBS quillory_core quillory_platform LABELS slow PROPERTIES TIMEOUT 600)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_one_reading quillory make_sample_home)
