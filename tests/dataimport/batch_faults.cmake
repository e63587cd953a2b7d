quillory_test(batch_faults LIBS quillory_core Cups::Cups Qt6::Network LABELS root cups slow PROPERTIES TIMEOUT 900 RESOURCE_LOCK cupsd)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_batch_faults quillory make_sample_home quillory_fail_sync)
target_compile_definitions(test_batch_faults PRIVATE QUILLORY_FAIL_SYNC_LIBRARY="$<TARGET_FILE:quillory_fail_sync>")
