quillory_test(command_line LIBS quillory_program LABELS root)
# Starts the built program as a shell, a scheduler or a desktop starts it.
add_dependencies(test_command_line quillory)
