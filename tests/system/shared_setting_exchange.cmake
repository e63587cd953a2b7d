quillory_test(shared_setting_exchange LIBS quillory_core LABELS root PROPERTIES TIMEOUT 900)
# Starts this executable's window in a program folder the sample's folder maker made, with the exchange preloaded.
add_dependencies(test_shared_setting_exchange make_sample_home quillory_exchange_at_open)
target_compile_definitions(test_shared_setting_exchange
    PRIVATE QUILLORY_EXCHANGE_AT_OPEN_LIBRARY="$<TARGET_FILE:quillory_exchange_at_open>")
