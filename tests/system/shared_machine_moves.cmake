quillory_test(shared_machine_moves LIBS quillory_platform_text quillory_platform_fs Qt6::Core LABELS root PROPERTIES TIMEOUT 600)
# Runs the built program and the sample's folder maker as the users of a shared machine.
add_dependencies(test_shared_machine_moves quillory make_sample_home)
