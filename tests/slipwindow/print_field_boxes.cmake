quillory_test(print_field_boxes LIBS quillory_core quillory_platform PROPERTIES TIMEOUT 600)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_print_field_boxes quillory make_sample_home)
