quillory_test(restore_cut_short LIBS Qt6::Core LABELS slow PROPERTIES TIMEOUT 900)
# Installs the program with cmake --install and runs the installed restore, back-up and program; the install takes what
# quillory_delivered builds.
add_dependencies(test_restore_cut_short quillory_delivered)
target_compile_definitions(test_restore_cut_short PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
