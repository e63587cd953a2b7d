quillory_test(check_floors LIBS quillory_platform_vb LABELS slow PROPERTIES TIMEOUT 600)
