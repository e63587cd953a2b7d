quillory_test(missing_files_placed LIBS quillory_core)
# The start's steps run in this executable, with a member's hand preloaded.
add_dependencies(test_missing_files_placed quillory_exchange_at_open)
target_compile_definitions(test_missing_files_placed
    PRIVATE QUILLORY_EXCHANGE_AT_OPEN_LIBRARY="$<TARGET_FILE:quillory_exchange_at_open>")
