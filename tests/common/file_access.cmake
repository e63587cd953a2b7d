quillory_test(file_access LIBS quillory_common)
