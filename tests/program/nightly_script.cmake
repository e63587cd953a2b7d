quillory_test(nightly_script LIBS Qt6::Core PROPERTIES TIMEOUT 600)
# Runs the README's nightly script with the program itself, in a program folder prepared by the sample's folder maker.
add_dependencies(test_nightly_script quillory make_sample_home)
