# The main window library and the calvorex program (Qt 6 Widgets).
include(GNUInstallDirs)

add_library(calvorex_window STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/ButtonPanel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Hints.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/design_fonts.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/pictures.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/keypad.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/panels.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit1.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit1_views.cpp
)
set_target_properties(calvorex_window PROPERTIES AUTOMOC ON AUTORCC ON)
target_include_directories(calvorex_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(calvorex_window PUBLIC Qt6::Widgets calvorex_engine calvorex_texts calvorex_convert
  calvorex_settings calvorex_settings_qt calvorex_dialogs calvorex_options)

add_executable(calvorex ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
set_target_properties(calvorex PROPERTIES AUTOMOC ON)
target_link_libraries(calvorex PRIVATE calvorex_window)
install(TARGETS calvorex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
