quillory_test(member_names_said LIBS quillory_platform_text quillory_platform_fs Qt6::Core LABELS root PROPERTIES TIMEOUT 900)
# Runs the built program, the night's helper and the sample's folder maker as the users of a shared machine.
add_dependencies(test_member_names_said quillory quillory-nightly-helper make_sample_home)
