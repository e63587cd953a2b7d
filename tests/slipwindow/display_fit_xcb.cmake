# On a real X server of 1366 x 768: Xvfb started by the test itself.
quillory_test(display_fit_xcb LIBS quillory_core quillory_platform xcb LABELS x11)
