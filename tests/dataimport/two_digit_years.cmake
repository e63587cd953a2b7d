quillory_test(two_digit_years LIBS quillory_core quillory_platform PROPERTIES TIMEOUT 600)
# Runs the program and the sample's folder maker as the README does, on the day the test chooses.
add_dependencies(test_two_digit_years quillory make_sample_home quillory_fixed_clock)
target_compile_definitions(test_two_digit_years PRIVATE
    QUILLORY_FIXED_CLOCK_LIBRARY="$<TARGET_FILE:quillory_fixed_clock>")
