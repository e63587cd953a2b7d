quillory_test(restore_night LIBS quillory_platform_text Qt6::Core LABELS root slow PROPERTIES TIMEOUT 900)
# Installs the program with cmake --install and runs the installed back-up, restore and nightly script (its clock ahead:
# support/fixed_clock.cpp) in a program folder prepared by the sample's folder maker; the install takes what
# quillory_delivered builds.
add_dependencies(test_restore_night quillory quillory_delivered make_sample_home quillory_fixed_clock)
target_compile_definitions(test_restore_night PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}"
    QUILLORY_FIXED_CLOCK_LIBRARY="$<TARGET_FILE:quillory_fixed_clock>")
