# On a real X server: Xvfb started by the test itself, keys sent through the XTest extension to the built program, which
# the test runs, with the sample's folder maker, as the users of a shared machine.
quillory_test(member_help_xcb LIBS quillory_platform_text quillory_platform_fs Qt6::Widgets xcb xcb-xtest LABELS root x11 slow PROPERTIES TIMEOUT 900)
add_dependencies(test_member_help_xcb quillory make_sample_home)
