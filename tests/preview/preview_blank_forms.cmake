quillory_test(preview_blank_forms LIBS quillory_core quillory_platform)
# Runs the build's step that draws the forms.
add_dependencies(test_preview_blank_forms make_blank_forms)
