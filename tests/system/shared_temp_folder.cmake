quillory_test(shared_temp_folder LIBS Qt6::Core LABELS root)
# Runs the built program as cron starts it, in a program folder prepared by the sample's folder maker, and the build's
# own steps as a build runs them.
add_dependencies(test_shared_temp_folder quillory make_sample_home make_blank_forms make_editor_samples)
