# On a real X server: Xvfb started by the test itself; the test starts the program and opens 計算設定.
quillory_test(setcalc_xcb LIBS quillory_core quillory_platform_ui_qt xcb LABELS x11)
