quillory_test(shared_temp_folder LIBS Qt6::Core)
# Runs the built program as cron starts it, in a program folder prepared by the sample's folder maker.
add_dependencies(test_shared_temp_folder quillory make_sample_home)
