quillory_test(install_strip LIBS Qt6::Core LABELS root PROPERTIES TIMEOUT 900)
# Installs the build with cmake --install into folders and small file systems of its own; the install takes what
# quillory_delivered builds.
add_dependencies(test_install_strip quillory_delivered)
target_compile_definitions(test_install_strip PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
