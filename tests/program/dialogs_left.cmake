quillory_test(dialogs_left LIBS quillory_core)
