quillory_test(power_cut_trace LIBS quillory_core LABELS root slow PROPERTIES TIMEOUT 600)
# Runs the program itself, and the restore and its back-up, under strace, in a program folder prepared by the sample's
# folder maker.
add_dependencies(test_power_cut_trace quillory quillory-backup quillory-restore make_sample_home)
