# The print road: E-format slips through the print job onto the built-in PDF printer, against bare QPainter.
add_executable(bench_print ${CMAKE_CURRENT_LIST_DIR}/bench_print.cpp)
target_include_directories(bench_print PRIVATE ${QUILLORY_SOURCE_ROOT}/tests)
target_link_libraries(bench_print PRIVATE quillory_slipprinters quillory_printing quillory_slipwindow
                      quillory_platform_printer_qt Qt6::Gui)
