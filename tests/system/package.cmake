quillory_test(package LIBS Qt6::Core LABELS root slow PROPERTIES TIMEOUT 900)
# Makes the Debian package with the build's target, which builds what quillory_delivered builds and packs it.
add_dependencies(test_package quillory quillory_delivered)
target_compile_definitions(test_package PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
