quillory_test(bat_writer LIBS quillory_dataimport quillory_platform quillory_fail_sync Qt6::Widgets LABELS root)
# The written batch file is run against the built program in a folder prepared by the sample's folder maker.
add_dependencies(test_bat_writer quillory make_sample_home)
