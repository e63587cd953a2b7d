quillory_test(start_writes LIBS quillory_core LABELS slow PROPERTIES TIMEOUT 600)
# Runs the program itself under strace, in a program folder prepared by the sample's folder maker.
add_dependencies(test_start_writes quillory make_sample_home)
