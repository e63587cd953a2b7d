quillory_test(date_text LIBS quillory_common)
