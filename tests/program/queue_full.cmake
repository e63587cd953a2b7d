# A print server of the test's own that holds five jobs at most; the batch run started as the README starts it, and
# the window on screen (offscreen) printing through the same queue. A queue that stays full takes the wait's whole
# minute.
quillory_test(queue_full LIBS quillory_core quillory_platform_printer_qt quillory_platform_ui_qt Cups::Cups Qt6::Network
    LABELS cups slow PROPERTIES TIMEOUT 900 RESOURCE_LOCK cupsd)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_queue_full quillory make_sample_home quillory_fail_sync)
target_compile_definitions(test_queue_full PRIVATE QUILLORY_FAIL_SYNC_LIBRARY="$<TARGET_FILE:quillory_fail_sync>")
add_dependencies(test_queue_full quillory_late_ipp_proxy)
target_compile_definitions(test_queue_full PRIVATE QUILLORY_LATE_IPP_PROXY="$<TARGET_FILE:quillory_late_ipp_proxy>")
