quillory_test(night_hold LIBS quillory_platform_text quillory_platform_fs Qt6::Core LABELS root)
# Runs the nightly script from the sources with the built helper beside it.
add_dependencies(test_night_hold quillory-nightly-helper)
