quillory_test(program LIBS quillory_core quillory_fail_sync)
# The second-copy case starts the program itself as the first copy.
add_dependencies(test_program quillory)
