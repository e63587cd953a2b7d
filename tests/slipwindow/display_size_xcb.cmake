# On a real X server: Xvfb started by the test itself; the test starts the program.
quillory_test(display_size_xcb LIBS quillory_core quillory_platform_ui_qt xcb LABELS x11)
add_dependencies(test_display_size_xcb quillory)
