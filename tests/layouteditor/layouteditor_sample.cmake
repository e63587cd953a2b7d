quillory_test(layouteditor_sample LIBS quillory_core quillory_platform quillory_fail_sync)
# The build's program folders: the build folder and the bundled sample's, with the tool that prepares the latter.
add_dependencies(test_layouteditor_sample quillory_editor_samples quillory_sample_home make_sample_home)
