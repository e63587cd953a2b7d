quillory_test(printer_recording LIBS quillory_platform_printer)
quillory_test(printer_forms LIBS quillory_platform_printer)
quillory_test(printer_pdf LIBS quillory_platform_printer_qt Qt6::Widgets LABELS root)
quillory_test(printer_cups LIBS quillory_platform_printer_qt Cups::Cups Qt6::Network LABELS root cups PROPERTIES RESOURCE_LOCK cupsd)
quillory_test(paper_names LIBS quillory_platform_printer)
# A print server that answers a job late, or never: the proxy of tests/support in front of the test's own scheduler.
quillory_test(printer_late_server LIBS quillory_platform_printer_qt Cups::Cups Qt6::Network
    LABELS cups PROPERTIES RESOURCE_LOCK cupsd)
add_dependencies(test_printer_late_server quillory_late_ipp_proxy)
target_compile_definitions(test_printer_late_server
    PRIVATE QUILLORY_LATE_IPP_PROXY="$<TARGET_FILE:quillory_late_ipp_proxy>")
