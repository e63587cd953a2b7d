quillory_test(backup_commands LIBS Qt6::Core LABELS root slow PROPERTIES TIMEOUT 900)
# Installs the program with cmake --install and runs the installed back-up and restore commands; the install takes what
# quillory_delivered builds.
add_dependencies(test_backup_commands quillory_delivered)
target_compile_definitions(test_backup_commands PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
