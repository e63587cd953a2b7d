quillory_test(file_ops LIBS quillory_common)
