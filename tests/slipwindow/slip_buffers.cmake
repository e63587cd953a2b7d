quillory_test(slip_buffers LIBS quillory_core)
