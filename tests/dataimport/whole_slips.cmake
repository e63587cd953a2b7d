quillory_test(whole_slips LIBS quillory_core quillory_platform LABELS slow PROPERTIES TIMEOUT 900)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_whole_slips quillory make_sample_home)
