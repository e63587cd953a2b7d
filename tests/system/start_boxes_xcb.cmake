# On a real X server: Xvfb started by the test itself; the test starts the program, also as another user.
quillory_test(start_boxes_xcb LIBS Qt6::Widgets xcb LABELS root x11)
add_dependencies(test_start_boxes_xcb quillory)
