quillory_test(layoutfiles_refusals LIBS quillory_core PROPERTIES TIMEOUT 600)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_layoutfiles_refusals quillory make_sample_home)
