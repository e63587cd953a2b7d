# On a real X server: Xvfb started by the test itself, the clipboard owned by a client of the test's own and Ctrl+V
# typed through the XTest extension.
quillory_test(paste_xcb LIBS quillory_core quillory_platform_ui_qt xcb xcb-xtest LABELS x11)
