# Where `cmake --install` puts the program, on every system; the Debian
# package (CPack) and the Windows packages (scripts/windows/lib.sh) are made
# from the installed tree, so these rules are the one list of what ships.
#   BRUMALO_INSTALL_BINDIR      the executables: bin/ on Linux; on Windows the
#                               prefix itself, with Qt and the MinGW runtime
#   BRUMALO_INSTALL_SHIPPEDDIR  the program folder as shipped, read-only (the
#                               databases, the report templates, help/):
#                               share/brumalo on Linux, data on Windows
#   BRUMALO_INSTALLED_FROM_BIN  that folder seen from the executables' one,
#                               which is how the installed program finds it
include(GNUInstallDirs)
if(WIN32)
  set(BRUMALO_INSTALL_BINDIR .)
  set(BRUMALO_INSTALL_SHIPPEDDIR data)
  set(BRUMALO_INSTALLED_FROM_BIN data)
else()
  set(BRUMALO_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
  set(BRUMALO_INSTALL_SHIPPEDDIR ${CMAKE_INSTALL_DATADIR}/brumalo)
  file(RELATIVE_PATH BRUMALO_INSTALLED_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
       ${CMAKE_INSTALL_FULL_DATADIR}/brumalo)
endif()
