quillory_test(member_setting_list LIBS quillory_core LABELS root PROPERTIES TIMEOUT 900)
# Starts this executable's window as the clerk of a shared machine, in a program folder the sample's folder maker made.
add_dependencies(test_member_setting_list make_sample_home)
