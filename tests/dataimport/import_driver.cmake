quillory_test(import_driver LIBS quillory_core quillory_platform LABELS root slow)
