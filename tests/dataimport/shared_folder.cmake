quillory_test(shared_folder LIBS quillory_core quillory_platform LABELS root slow PROPERTIES TIMEOUT 600)
# Runs the built program and the sample's folder maker as a scheduler would.
add_dependencies(test_shared_folder quillory make_sample_home)
