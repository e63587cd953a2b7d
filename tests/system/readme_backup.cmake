quillory_test(readme_backup LIBS Qt6::Core LABELS root PROPERTIES TIMEOUT 900)
# Installs the program with cmake --install and runs the README's back-up and restore blocks with the installed
# commands; the install takes what quillory_delivered builds.
add_dependencies(test_readme_backup quillory_delivered)
target_compile_definitions(test_readme_backup PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
