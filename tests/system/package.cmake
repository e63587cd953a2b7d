quillory_test(package LIBS Qt6::Core LABELS root slow PROPERTIES TIMEOUT 900)
# Makes the Debian package as the build's target does once it has built what quillory_delivered builds: by cpack, on the
# build as it is (what the test is built with), asking ninja first whether that is older than its sources.
add_dependencies(test_package quillory quillory_delivered)
target_compile_definitions(test_package PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}"
    QUILLORY_CPACK_COMMAND="${CMAKE_CPACK_COMMAND}" QUILLORY_MAKE_PROGRAM="${CMAKE_MAKE_PROGRAM}"
    QUILLORY_GENERATOR="${CMAKE_GENERATOR}")
