quillory_test(fs LIBS quillory_platform_fs)
