quillory_test(batch_faults LIBS quillory_core Cups::Cups Qt6::Network PROPERTIES TIMEOUT 900 RESOURCE_LOCK cupsd)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_batch_faults quillory make_sample_home)
