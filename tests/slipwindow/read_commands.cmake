quillory_test(read_commands LIBS quillory_core)
