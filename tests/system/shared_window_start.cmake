quillory_test(shared_window_start LIBS quillory_core LABELS root PROPERTIES TIMEOUT 900)
# Starts this executable's window as the clerk of a shared machine, in a program folder the sample's folder maker made.
add_dependencies(test_shared_window_start make_sample_home)
