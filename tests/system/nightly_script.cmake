quillory_test(nightly_script LIBS quillory_platform_text Cups::Cups Qt6::Network Qt6::Core LABELS root cups slow PROPERTIES TIMEOUT 900 RESOURCE_LOCK cupsd)
# Installs the program with cmake --install and runs the installed nightly script (its clock ahead:
# support/fixed_clock.cpp), in a program folder prepared by the sample's folder maker; the install takes what quillory_delivered builds.
add_dependencies(test_nightly_script quillory quillory_delivered make_sample_home quillory_fixed_clock)
target_compile_definitions(test_nightly_script PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}"
    QUILLORY_FIXED_CLOCK_LIBRARY="$<TARGET_FILE:quillory_fixed_clock>")
