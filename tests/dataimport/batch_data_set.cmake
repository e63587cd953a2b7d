quillory_test(batch_data_set LIBS quillory_core LABELS slow PROPERTIES TIMEOUT 900)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_batch_data_set quillory make_sample_home)
