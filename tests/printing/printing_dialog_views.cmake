quillory_test(printing_dialog_views LIBS quillory_core quillory_platform)
# Without any language of the system: the paper names must not depend on LANG or LC_ALL.
set_property(TEST test_printing_dialog_views PROPERTY ENVIRONMENT_MODIFICATION
    LANG=unset: LC_ALL=unset: LANGUAGE=unset: LC_MESSAGES=unset: LC_TIME=unset: LC_NUMERIC=unset:)
