# SPDX-License-Identifier: GPL-3.0-or-later
# cpack -G DEB: calvorex_<version>_<arch>.deb, its dependencies computed from the binaries.
set(CPACK_PACKAGE_NAME calvorex)
set(CPACK_PACKAGE_VENDOR "The Calvorex authors")
set(CPACK_PACKAGE_CONTACT "The Calvorex authors <${CALVOREX_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "keypad calculator with scientific, statistics and unit panels")
set(CPACK_PACKAGE_DESCRIPTION "\
Calvorex works like a pocket calculator with immediate execution: every key
acts at once on 80-bit extended values, from the keyboard as well as with the
mouse. Its window can show a scientific panel (trigonometry in four angle
units, hyperbolic functions, powers, roots, logarithms, factorial), a
statistics list, ten memory cells and a unit converter with ten categories.
The interface is in English or Russian.
.
calvorex-cli runs the same calculator key by key from a terminal or a script.")
set(CPACK_PACKAGE_HOMEPAGE_URL "http://${CALVOREX_HOME_PAGE}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# The package's files go where the build was configured to install them (the programs look
# for the help pages there); a Debian package must be configured for /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_check.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# shlibdeps gives the depends. Qt's own Russian texts, the Liberation faces the keys were drawn
# in and xdg-open (help, home page, mail) are welcome but the program runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
