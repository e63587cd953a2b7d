quillory_test(nightly_changes LIBS quillory_platform_text Qt6::Core LABELS root slow PROPERTIES TIMEOUT 900)
# Installs the program with cmake --install and runs the installed nightly script, in a program folder prepared by the
# sample's folder maker; the install takes what quillory_delivered builds.
add_dependencies(test_nightly_changes quillory quillory_delivered make_sample_home)
target_compile_definitions(test_nightly_changes PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
