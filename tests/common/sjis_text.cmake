quillory_test(sjis_text LIBS quillory_common)
