quillory_test(check_texts)
