quillory_test(file_search LIBS quillory_common)
