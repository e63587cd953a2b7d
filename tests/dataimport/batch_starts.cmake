quillory_test(batch_starts LIBS quillory_core LABELS root slow PROPERTIES TIMEOUT 600)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_batch_starts quillory make_sample_home quillory_fail_sync)
target_compile_definitions(test_batch_starts PRIVATE QUILLORY_FAIL_SYNC_LIBRARY="$<TARGET_FILE:quillory_fail_sync>")
