quillory_test(program_files LIBS quillory_core quillory_platform)
# Compared with the files the build writes into its own program folder.
add_dependencies(test_program_files quillory_program_files)
