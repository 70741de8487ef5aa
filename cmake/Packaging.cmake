# The Debian package: where the service, the estate tool, the schema, the example settings file,
# the systemd unit, the manual page, the copyright file and the changelog are installed, and the CPack settings that make
# korvane_<version>_<arch>.deb (`cmake --build <dir> --target package`, or scripts/package).

include(GNUInstallDirs)

set(KORVANE_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS morvelintaxis korvane-estate RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Where src/app/WindowModule.cpp looks for the window module, from the executable's folder.
install(TARGETS morvelintaxis-window LIBRARY DESTINATION lib/korvane)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/schema/sqlite ${CMAKE_SOURCE_DIR}/schema/sqlserver
        DESTINATION ${CMAKE_INSTALL_DATADIR}/korvane)

# System paths are absolute: a service's settings and unit do not move with the prefix.
install(FILES ${KORVANE_PACKAGING_DIR}/Korvane.ini DESTINATION /etc/korvane
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
install(FILES ${KORVANE_PACKAGING_DIR}/morvelintaxis.service DESTINATION /lib/systemd/system)

# The manual page is written by hand and compressed at build time, as Debian ships them.
set(KORVANE_MAN_PAGE ${CMAKE_BINARY_DIR}/morvelintaxis.1.gz)
add_custom_command(
  OUTPUT ${KORVANE_MAN_PAGE}
  COMMAND gzip -9 -n -c ${KORVANE_PACKAGING_DIR}/morvelintaxis.1 > ${KORVANE_MAN_PAGE}
  DEPENDS ${KORVANE_PACKAGING_DIR}/morvelintaxis.1
  VERBATIM)
add_custom_target(manpage ALL DEPENDS ${KORVANE_MAN_PAGE})
install(FILES ${KORVANE_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's place for a package's copyright and changelog is /usr/share/doc/<package>, the changelog
# compressed; the project's own name would be capitalised there.
set(KORVANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/korvane)
set(KORVANE_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${KORVANE_CHANGELOG}
  COMMAND gzip -9 -n -c ${KORVANE_PACKAGING_DIR}/debian/changelog > ${KORVANE_CHANGELOG}
  DEPENDS ${KORVANE_PACKAGING_DIR}/debian/changelog
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${KORVANE_CHANGELOG})
install(FILES ${KORVANE_PACKAGING_DIR}/debian/copyright ${KORVANE_CHANGELOG} DESTINATION ${KORVANE_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR Korvane)
set(CPACK_PACKAGE_CONTACT "Korvane developers <korvane@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korvane loyalty replication service (morvelintaxis)")
set(CPACK_PACKAGE_DESCRIPTION
    "Replicates a retail suite's customer-loyalty data between the stores' databases and head
office, over SQL Server (unixODBC and FreeTDS) or the embedded engine. Runs headless under
systemd (morvelintaxis.service) or in an operator's window. Includes korvane-estate, which
creates and reports demo estates of embedded databases.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Shared libraries the programs link come from dpkg-shlibdeps; what is only loaded at run time
# (the Qt SQL drivers, the ODBC driver manager and FreeTDS) and what the maintainer scripts run is
# named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-odbc, libqt6sql6-sqlite, unixodbc, tdsodbc, adduser")
# The operator's window needs a platform plugin; the headless service does not.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${KORVANE_PACKAGING_DIR}/debian/conffiles ${KORVANE_PACKAGING_DIR}/debian/postinst
    ${KORVANE_PACKAGING_DIR}/debian/prerm ${KORVANE_PACKAGING_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# Builds the package from this tree and checks what it installs.
add_test(NAME package COMMAND sh ${CMAKE_SOURCE_DIR}/tests/package/package_test.sh ${CMAKE_BINARY_DIR})
set_tests_properties(package PROPERTIES TIMEOUT 300 RESOURCE_LOCK build_tree)
