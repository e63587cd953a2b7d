# On a real X server (Xvfb, keys through XTest) with a print server of the test's own whose queue holds two jobs.
quillory_test(print_wait_xcb LIBS quillory_core quillory_platform_printer_qt quillory_platform_ui_qt Cups::Cups
    Qt6::Network xcb xcb-xtest LABELS x11 cups slow PROPERTIES TIMEOUT 900 RESOURCE_LOCK cupsd)
add_dependencies(test_print_wait_xcb make_sample_home quillory_fail_sync)
target_compile_definitions(test_print_wait_xcb PRIVATE QUILLORY_FAIL_SYNC_LIBRARY="$<TARGET_FILE:quillory_fail_sync>")
