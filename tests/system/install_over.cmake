quillory_test(install_over LIBS quillory_platform_text Cups::Cups Qt6::Network Qt6::Core LABELS root cups slow PROPERTIES TIMEOUT 900 RESOURCE_LOCK cupsd)
# Installs the program with cmake --install, again and again while the installed program starts and its nightly script
# prints, in a program folder prepared by the sample's folder maker; the install takes what quillory_delivered builds.
# The night's fixture can set the night's clock ahead (support/fixed_clock.cpp).
add_dependencies(test_install_over quillory quillory_delivered make_sample_home quillory_fixed_clock)
target_compile_definitions(test_install_over PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}"
    QUILLORY_FIXED_CLOCK_LIBRARY="$<TARGET_FILE:quillory_fixed_clock>")
