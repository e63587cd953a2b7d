quillory_test(batch_every_slip LIBS quillory_core LABELS slow PROPERTIES TIMEOUT 900)
# Runs the program and the sample's folder maker as the README does.
add_dependencies(test_batch_every_slip quillory make_sample_home)
