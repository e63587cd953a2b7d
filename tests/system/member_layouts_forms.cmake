quillory_test(member_layouts_forms LIBS quillory_core LABELS root slow PROPERTIES TIMEOUT 1500)
# Runs the built program, the sample's folder maker and this executable's window as the users of a shared machine, the
# runs of the exchanges under strace.
add_dependencies(test_member_layouts_forms quillory make_sample_home)
