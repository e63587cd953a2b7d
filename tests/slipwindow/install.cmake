quillory_test(install LIBS quillory_core)
# Installs the build (the program and every delivered file) into a temporary folder.
add_dependencies(test_install quillory quillory-nightly-helper quillory-backup quillory-restore quillory_editor_samples)
target_compile_definitions(test_install PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
