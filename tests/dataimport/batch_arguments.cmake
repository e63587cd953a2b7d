quillory_test(batch_arguments LIBS quillory_core LABELS root)
# Runs the built program and the sample's folder maker as a scheduler would.
add_dependencies(test_batch_arguments quillory make_sample_home)
