quillory_test(help_copy_removed LIBS quillory_core PROPERTIES TIMEOUT 600)
# Starts this executable's window in program folders the sample's folder maker made, and the built program's batch run.
add_dependencies(test_help_copy_removed quillory make_sample_home)
