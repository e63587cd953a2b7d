quillory_test(batch_values LIBS quillory_core LABELS slow PROPERTIES TIMEOUT 600)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_batch_values quillory make_sample_home)
