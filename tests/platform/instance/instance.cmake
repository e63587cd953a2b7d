quillory_test(instance LIBS quillory_platform_instance LABELS root)
