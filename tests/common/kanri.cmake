quillory_test(kanri LIBS quillory_common)
