quillory_test(changed_after_count LIBS quillory_core quillory_platform LABELS root PROPERTIES TIMEOUT 600)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_changed_after_count quillory make_sample_home)
