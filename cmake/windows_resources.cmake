# The program icon (drawn by the build machine's brumalo-mkicons, as for the
# Linux icon files) and the version information of the Windows executables.
set(BRUMALO_ICO ${CMAKE_BINARY_DIR}/icons/brumalo.ico)
add_custom_command(
  OUTPUT ${BRUMALO_ICO}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          ${BRUMALO_HOST_TOOLS}/brumalo-mkicons ${CMAKE_BINARY_DIR}/icons 16 24 32 48 64 128 256
  DEPENDS ${BRUMALO_HOST_TOOLS}/brumalo-mkicons
  COMMENT "Drawing brumalo.ico"
  VERBATIM)
add_custom_target(brumalo_icon DEPENDS ${BRUMALO_ICO})

# brumalo_windows_resources(TARGET DESCRIPTION): TARGET.exe carries the icon
# and its version information.
function(brumalo_windows_resources target description)
  set(BRUMALO_RC_NAME ${target})
  set(BRUMALO_RC_DESCRIPTION "${description}")
  set(_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version.rc.in ${_rc} @ONLY)
  set_source_files_properties(${_rc} PROPERTIES OBJECT_DEPENDS ${BRUMALO_ICO})
  target_sources(${target} PRIVATE ${_rc})
  add_dependencies(${target} brumalo_icon)
endfunction()
