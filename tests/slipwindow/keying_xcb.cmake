# On a real X server: Xvfb started by the test itself, keys typed through the XTest extension.
quillory_test(keying_xcb LIBS quillory_core xcb xcb-xtest)
