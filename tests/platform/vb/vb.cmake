# Language runtime semantics (src/platform/vb).
quillory_test(vb_array LIBS quillory_platform_vb)
quillory_test(vb_currency LIBS quillory_platform_vb)
quillory_test(vb_conversion LIBS quillory_platform_vb)
quillory_test(vb_strings LIBS quillory_platform_vb)
quillory_test(vb_format LIBS quillory_platform_vb)
