quillory_test(night_hold LIBS quillory_platform_text quillory_platform_fs Qt6::Core LABELS root slow PROPERTIES TIMEOUT 900)
# Runs the nightly script from the sources with the built helper beside it, its nights' clock ahead
# (support/fixed_clock.cpp) so that a file put just before a night has stood the minute a night lets it stand.
add_dependencies(test_night_hold quillory-nightly-helper quillory_fixed_clock)
target_compile_definitions(test_night_hold PRIVATE QUILLORY_FIXED_CLOCK_LIBRARY="$<TARGET_FILE:quillory_fixed_clock>")
