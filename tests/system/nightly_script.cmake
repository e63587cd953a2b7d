quillory_test(nightly_script LIBS quillory_platform_text Cups::Cups Qt6::Network Qt6::Core LABELS root cups slow PROPERTIES TIMEOUT 900 RESOURCE_LOCK cupsd)
# Installs the program with cmake --install and runs the installed nightly script, in a program folder prepared by the
# sample's folder maker; the install takes what quillory_delivered builds.
add_dependencies(test_nightly_script quillory quillory_delivered make_sample_home)
target_compile_definitions(test_nightly_script PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
