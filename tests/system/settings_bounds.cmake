quillory_test(settings_bounds LIBS quillory_core LABELS root slow PROPERTIES TIMEOUT 1500)
# Installs the program with cmake --install and runs the installed nightly script (its clock ahead:
# support/fixed_clock.cpp), the batch run and this executable's window as the clerk, in a program folder prepared by the
# sample's folder maker; the install takes what quillory_delivered builds.
add_dependencies(test_settings_bounds quillory quillory_delivered make_sample_home quillory_fixed_clock)
target_compile_definitions(test_settings_bounds PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}"
    QUILLORY_FIXED_CLOCK_LIBRARY="$<TARGET_FILE:quillory_fixed_clock>")
