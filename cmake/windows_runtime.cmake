# The Windows program folder: beside the executables, the DLLs they load (Qt,
# the MinGW runtime), the Qt plugins (platform, style, image formats), Qt's
# Russian translation, and qt.conf, which tells Qt to find all of these in the
# program folder itself. Tests and the packages use the same folder.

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

set(_dir ${BRUMALO_PROGRAM_DIR})
set(_outputs)
set(_commands)
macro(_brumalo_copy from to)
  list(APPEND _outputs ${to})
  add_custom_command(OUTPUT ${to} COMMAND ${CMAKE_COMMAND} -E copy ${from} ${to}
                     DEPENDS ${from} VERBATIM)
endmacro()
foreach(_dll IN LISTS _runtime_dlls _qt_dlls)
  get_filename_component(_name ${_dll} NAME)
  _brumalo_copy(${_dll} ${_dir}/${_name})
endforeach()
foreach(_plugin platforms/qwindows.dll platforms/qoffscreen.dll platforms/qminimal.dll
                styles/qwindowsvistastyle.dll imageformats/qgif.dll imageformats/qico.dll
                imageformats/qjpeg.dll)
  _brumalo_copy(${_qt}/plugins/${_plugin} ${_dir}/${_plugin})
endforeach()
_brumalo_copy(${BRUMALO_QTBASE_RU} ${_dir}/translations/qtbase_ru.qm)
file(WRITE ${CMAKE_BINARY_DIR}/qt.conf.in
  "[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n")
_brumalo_copy(${CMAKE_BINARY_DIR}/qt.conf.in ${_dir}/qt.conf)
add_custom_target(brumalo_windows_runtime ALL DEPENDS ${_outputs})

# Which of these files a package takes (scripts/windows/package reads it).
list(REMOVE_ITEM _outputs ${_dir}/Qt6Test.dll)
list(TRANSFORM _outputs REPLACE "^${_dir}/" "")
string(REPLACE ";" "\n" _list "${_outputs}")
file(WRITE ${CMAKE_BINARY_DIR}/runtime-files.txt "${_list}\n")
