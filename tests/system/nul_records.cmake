quillory_test(nul_records LIBS quillory_core quillory_platform LABELS root slow PROPERTIES TIMEOUT 1800)
# Runs the program and the sample's folder maker as the README does, and installs the program with cmake --install to
# run the installed nightly script; the install takes what quillory_delivered builds.
add_dependencies(test_nul_records quillory quillory_delivered make_sample_home)
target_compile_definitions(test_nul_records PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
