quillory_test(selectors LIBS quillory_core)
