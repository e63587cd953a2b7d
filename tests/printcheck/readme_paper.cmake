quillory_test(readme_paper LIBS quillory_printcheck quillory_core quillory_platform_printer_qt Cups::Cups Qt6::Network
    LABELS cups PROPERTIES RESOURCE_LOCK cupsd)
