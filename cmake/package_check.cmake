# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack: a Debian package installs under /usr, and the paths built into the programs and
# written into the manual pages come from the configured prefix.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The Debian package installs under /usr, but this build is configured for "
    "'${CPACK_PACKAGING_INSTALL_PREFIX}': configure it with -DCMAKE_INSTALL_PREFIX=/usr")
endif()
