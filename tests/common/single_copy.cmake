quillory_test(single_copy LIBS quillory_common)
