# On a real X server with a real input method: Xvfb, a D-Bus session bus and ibus with the anthy engine started by
# the test itself, keys typed through the XTest extension.
quillory_test(input_method_xcb LIBS quillory_core quillory_platform xcb xcb-xtest LABELS x11)
