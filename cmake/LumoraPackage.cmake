# The Debian package, built from the install rules by `make package` (or
# cpack). Its dependencies come from the shared libraries its programs link
# (dpkg-shlibdeps), plus the programs the exam session starts.
set(LUMORA_PACKAGE_MAINTAINER "Lumora maintainers <lumora@varneth.invalid>"
  CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Varneth)
set(CPACK_PACKAGE_CONTACT ${LUMORA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "locked-down browser for taking online tests")
set(CPACK_PACKAGE_DESCRIPTION
  "Lumora shows a school's test-delivery site full screen and keeps the
student inside it. It also offers a Lumora exam login session in which it
runs alone inside the cage compositor.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# cage starts only with an XWayland server at hand, and its package does not
# depend on one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "cage, xwayland")
# The permission sheet's repair button opens GNOME's privacy settings.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "gnome-control-center")
include(CPack)
