quillory_test(nightly_rules LIBS quillory_nightly quillory_fail_sync LABELS root)
# The helper command itself is run too: its command line is the nightly script's way in.
add_dependencies(test_nightly_rules quillory-nightly-helper)
