# The preferences dialog, the About box and the help pages (Qt Widgets).
include(GNUInstallDirs)

add_library(calvorex_dialogs STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/help_desk.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit2.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Unit3.cpp
)
set_target_properties(calvorex_dialogs PROPERTIES AUTOMOC ON)
target_include_directories(calvorex_dialogs PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(calvorex_dialogs PUBLIC calvorex_texts calvorex_settings Qt6::Widgets calvorex_options)

# The pages are looked up beside the binary first (a build tree), then relative to it in the
# installed layout, then at the folder the build was configured to install to.
set(CALVOREX_HELP_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/calvorex/help)
file(RELATIVE_PATH _calvorex_help_rel ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${CALVOREX_HELP_INSTALL_DIR})
target_compile_definitions(calvorex_dialogs PRIVATE
  CALVOREX_HOME_PAGE="${CALVOREX_HOME_PAGE}"
  CALVOREX_MAIL="${CALVOREX_MAIL}"
  CALVOREX_HELP_RELDIR="${_calvorex_help_rel}"
  CALVOREX_HELP_DIR="${CMAKE_INSTALL_PREFIX}/${CALVOREX_HELP_INSTALL_DIR}")

file(GLOB_RECURSE _calvorex_help_pages CONFIGURE_DEPENDS
  RELATIVE ${PROJECT_SOURCE_DIR}/help ${PROJECT_SOURCE_DIR}/help/*)
set(_calvorex_help_copies)
foreach(page IN LISTS _calvorex_help_pages)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/help/${page}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/help/${page} ${CMAKE_CURRENT_BINARY_DIR}/help/${page}
    DEPENDS ${PROJECT_SOURCE_DIR}/help/${page}
    VERBATIM)
  list(APPEND _calvorex_help_copies ${CMAKE_CURRENT_BINARY_DIR}/help/${page})
endforeach()
add_custom_target(calvorex_help_pages DEPENDS ${_calvorex_help_copies})
add_dependencies(calvorex_dialogs calvorex_help_pages)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION ${CALVOREX_HELP_INSTALL_DIR})
