quillory_test(records LIBS quillory_common)
