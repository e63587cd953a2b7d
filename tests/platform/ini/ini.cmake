quillory_test(ini LIBS quillory_platform_ini LABELS root)
