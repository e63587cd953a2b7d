quillory_test(program LIBS quillory_core quillory_fail_sync)
# The second-copy cases start the program itself as the first copy, in a folder of the sample's folder maker.
add_dependencies(test_program quillory make_sample_home)
