quillory_test(moved_clerk LIBS quillory_dataimport quillory_platform Qt6::Core LABELS root)
# Runs the built program and the sample's folder maker as two clerks' accounts.
add_dependencies(test_moved_clerk quillory make_sample_home)
