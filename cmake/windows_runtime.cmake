# The Windows program folder: beside the executables, the DLLs they load (Qt,
# the MinGW runtime), the Qt plugins (platform, style, image formats), Qt's
# Russian translation, and qt.conf, which tells Qt to find all of these in the
# program folder itself. The tests run from this folder; the install rules
# below put the same files beside the installed executables.

# The MinGW runtime DLLs, where the compiler keeps them.
set(_runtime_dlls)
foreach(_dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${_dll}
                  OUTPUT_VARIABLE _path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${_path}" OR NOT EXISTS "${_path}")
    message(FATAL_ERROR "The MinGW runtime ${_dll} was not found")
  endif()
  get_filename_component(_path "${_path}" REALPATH)
  list(APPEND _runtime_dlls ${_path})
endforeach()

set(_qt ${QT6_INSTALL_PREFIX})
set(_qt_dlls)
foreach(_module Core Gui Widgets PrintSupport Test)
  list(APPEND _qt_dlls ${_qt}/bin/Qt6${_module}.dll)
endforeach()

# Qt's translations are the same files on every system: Debian's.
find_file(BRUMALO_QTBASE_RU qtbase_ru.qm
  PATHS /usr/share/qt6/translations NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT BRUMALO_QTBASE_RU)
  message(FATAL_ERROR "qtbase_ru.qm not found (Debian's qt6-translations-l10n)")
endif()

# _brumalo_runtime(FROM NAME): FROM copied into the program folder as NAME (a
# path in it), and installed there beside the executables. Qt6Test.dll is
# only for the tests: it is copied, not installed.
set(_outputs)
function(_brumalo_runtime from name)
  set(_to ${BRUMALO_PROGRAM_DIR}/${name})
  add_custom_command(OUTPUT ${_to} COMMAND ${CMAKE_COMMAND} -E copy ${from} ${_to}
                     DEPENDS ${from} VERBATIM)
  set(_outputs ${_outputs} ${_to} PARENT_SCOPE)
  if(NOT name STREQUAL "Qt6Test.dll")
    get_filename_component(_sub ${name} DIRECTORY)
    get_filename_component(_file ${name} NAME)
    install(FILES ${from} DESTINATION ${BRUMALO_INSTALL_BINDIR}/${_sub} RENAME ${_file})
  endif()
endfunction()
foreach(_dll IN LISTS _runtime_dlls _qt_dlls)
  get_filename_component(_name ${_dll} NAME)
  _brumalo_runtime(${_dll} ${_name})
endforeach()
foreach(_plugin platforms/qwindows.dll platforms/qoffscreen.dll platforms/qminimal.dll
                styles/qwindowsvistastyle.dll imageformats/qgif.dll imageformats/qico.dll
                imageformats/qjpeg.dll)
  _brumalo_runtime(${_qt}/plugins/${_plugin} ${_plugin})
endforeach()
_brumalo_runtime(${BRUMALO_QTBASE_RU} translations/qtbase_ru.qm)
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf.in
  "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
_brumalo_runtime(${CMAKE_BINARY_DIR}/qt.conf.in qt.conf)
add_custom_target(brumalo_windows_runtime ALL DEPENDS ${_outputs})
