quillory_test(save_failures LIBS quillory_core quillory_fail_sync Qt6::Widgets LABELS root)
