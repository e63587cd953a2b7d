# On a real X server: Xvfb started by the test itself, the mouse moved and pressed through the XTest extension.
quillory_test(print_clicks_xcb LIBS quillory_core quillory_platform xcb xcb-xtest LABELS x11)
