quillory_test(nightly_layout LIBS quillory_platform_text Qt6::Core LABELS root slow PROPERTIES TIMEOUT 1500)
# Installs the program with cmake --install and runs the installed nightly script, in a program folder prepared by the
# sample's folder maker, its batch runs under strace; the install takes what quillory_delivered builds.
add_dependencies(test_nightly_layout quillory quillory_delivered make_sample_home)
target_compile_definitions(test_nightly_layout PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
