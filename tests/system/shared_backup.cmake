quillory_test(shared_backup LIBS quillory_platform_text quillory_platform_fs Qt6::Core LABELS root slow PROPERTIES TIMEOUT 1500)
# Installs the program with cmake --install and runs the installed back-up and restore commands as the clerks of a shared
# folder, in a program folder made by the sample's folder maker; the install takes what quillory_delivered builds.
add_dependencies(test_shared_backup quillory_delivered make_sample_home)
target_compile_definitions(test_shared_backup PRIVATE QUILLORY_CMAKE_COMMAND="${CMAKE_COMMAND}")
