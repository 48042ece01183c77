# Screen-reader support: the window's keys and displays, and the preferences dialog's names.
target_sources(calvorex_window PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/accessibility.cpp)
target_sources(calvorex_dialogs PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/preferences_access.cpp)
