quillory_test(nightly_outcomes LIBS quillory_platform_text Qt6::Core LABELS root slow PROPERTIES TIMEOUT 900)
# Installs the program with cmake --install and runs the installed nightly script (its clock ahead:
# support/fixed_clock.cpp; its syncs failed by support/fail_sync.cpp where a case asks), in a program folder prepared
# by the sample's folder maker; the install takes what quillory_delivered builds.
add_dependencies(test_nightly_outcomes quillory quillory_delivered make_sample_home quillory_fixed_clock
                 quillory_fail_sync)
target_compile_definitions(test_nightly_outcomes PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}"
    QUILLORY_FIXED_CLOCK_LIBRARY="$<TARGET_FILE:quillory_fixed_clock>"
    QUILLORY_FAIL_SYNC_LIBRARY="$<TARGET_FILE:quillory_fail_sync>")
