quillory_test(layouteditor_round_trip LIBS quillory_core LABELS slow PROPERTIES TIMEOUT 900)
# Runs the program and the sample's folder maker as the README does; the program folders hold the editor's samples.
add_dependencies(test_layouteditor_round_trip quillory make_sample_home quillory_editor_samples)
