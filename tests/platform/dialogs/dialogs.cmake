quillory_test(dialogs LIBS quillory_platform_dialogs Qt6::Widgets)
