quillory_test(print_missing_glyphs LIBS quillory_core Qt6::Widgets)
