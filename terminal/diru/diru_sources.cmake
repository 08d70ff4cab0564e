# The sources of diru.dll, for its own 32-bit build and for the tests in the main builds.
# Portable: the logic, tested natively. The calendar arithmetic is the program's own.
set(DIRU_LOGIC_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/next_order.cpp
    ${CMAKE_CURRENT_LIST_DIR}/signal_line.cpp
    ${CMAKE_CURRENT_LIST_DIR}/symbols.cpp
)
set(DIRU_PROGRAM_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/../../src/common/local_time.cpp
)
# Windows: finding the gadget's windows, and the exported functions.
set(DIRU_WIN_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/exports_win.cpp
    ${CMAKE_CURRENT_LIST_DIR}/published_values_win.cpp
)
