# On a real X server: Xvfb started by the test itself, keys and clicks sent through the XTest extension.
quillory_test(undo_sequences_xcb LIBS quillory_core quillory_platform_ui_qt xcb xcb-xtest LABELS x11)
