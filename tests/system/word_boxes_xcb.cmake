# On a real X server: Xvfb started by the test itself; the program started beside the window for a stopped batch run.
quillory_test(word_boxes_xcb LIBS quillory_core quillory_platform xcb LABELS x11)
add_dependencies(test_word_boxes_xcb quillory)
