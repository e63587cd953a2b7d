quillory_test(shared_program_folder LIBS quillory_platform_text quillory_platform_fs Qt6::Core LABELS root slow PROPERTIES TIMEOUT 900)
# Runs the built program and the sample's folder maker as the users of a shared machine.
add_dependencies(test_shared_program_folder quillory make_sample_home)
