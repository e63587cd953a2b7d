quillory_test(started_window_views LIBS quillory_core quillory_platform)
# Without any language of the system: the program's Japanese must not depend on LANG or LC_ALL.
set_property(TEST test_started_window_views PROPERTY ENVIRONMENT_MODIFICATION
    LANG=unset: LC_ALL=unset: LANGUAGE=unset: LC_MESSAGES=unset: LC_TIME=unset: LC_NUMERIC=unset:)
