quillory_test(printing_settings_cups LIBS quillory_core quillory_platform Cups::Cups Qt6::Network LABELS cups PROPERTIES RESOURCE_LOCK cupsd)
