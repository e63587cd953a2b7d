// Modal forms and their owners' windows on the offscreen platform; test_ui_modal_xcb runs the same checks
// on a real X server.

#include "test_ui_modal_checks.h"

QTEST_MAIN(modalchecks::TestUiModal)
