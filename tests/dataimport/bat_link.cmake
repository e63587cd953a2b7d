quillory_test(bat_link LIBS quillory_dataimport quillory_platform Qt6::Widgets LABELS root)
