; The Windows installer of Brumalo (NSIS, Unicode). Made by
; scripts/windows/lib.sh (windows_package) from the tree `cmake --install`
; puts in a stage folder: the install rules' list of installed files becomes
; install.nsh (one File line each) and uninstall.nsh (its Delete line, then
; the folders), so that the uninstaller removes exactly what was installed.
;   makensis -DVERSION=2.0 -DLISTS=<folder of the .nsh lists> -DICON=<brumalo.ico>
;            -DOUTFILE=<setup.exe> -DSIZE_KB=<installed size> brumalo.nsi
;
; Installed: the executables, Qt and the MinGW runtime in
; "Program Files\Brumalo"; the shipped databases, the report template and the
; help in its folder "data", which the program only reads: what it writes goes
; to the user's folder %APPDATA%\brumalo, which the uninstaller leaves alone,
; as it leaves the user's projects. A desktop shortcut is offered (checked);
; the finish page's «Запустить Brumalo» starts the program as the user, not
; with the installer's administrator rights.

; A 64-bit installer: the program is 64-bit, and Windows x64 runs it natively.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "MUI2.nsh"

!define PRODUCT "Brumalo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brumalo"
!define PROGID "Brumalo.Project"
!define SUMMARY_PROGID "Brumalo.Summary"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка ${PRODUCT} ${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "${PRODUCT}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The program started from the finish page runs as the signed-in user: the
; installer runs elevated, and a program it started itself would too (its
; settings and data then in the administrator's profile). Explorer, which
; runs as the user, starts it instead.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Запустить Brumalo"
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsUser
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  SetRegView 64
FunctionEnd

Function un.onInit
  SetRegView 64
FunctionEnd

Function RunAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\brumalo.exe"'
FunctionEnd

Section "Brumalo"
  SectionIn RO
  SetShellVarContext all
  !include "${LISTS}/install.nsh"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\brumalo.exe" "" "$INSTDIR\brumalo.exe" 0 \
    SW_SHOWNORMAL "" "Расчёт летних теплопритоков помещения"

  ; Project files (.rcf) open in Brumalo, with its icon.
  WriteRegStr HKLM "Software\Classes\.rcf" "" "${PROGID}"
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "Проект Brumalo"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\brumalo.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\brumalo.exe" "%1"'
  ; Room summaries (.rcs) likewise, each in a summary window.
  WriteRegStr HKLM "Software\Classes\.rcs" "" "${SUMMARY_PROGID}"
  WriteRegStr HKLM "Software\Classes\${SUMMARY_PROGID}" "" "Сводка по помещениям Brumalo"
  WriteRegStr HKLM "Software\Classes\${SUMMARY_PROGID}\DefaultIcon" "" "$INSTDIR\brumalo.exe,0"
  WriteRegStr HKLM "Software\Classes\${SUMMARY_PROGID}\shell\open\command" "" '"$INSTDIR\brumalo.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  ; "Programs and Features".
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brumalo.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

; Offered on the components page, checked; a silent install makes it too.
Section "Ярлык на рабочем столе"
  SetShellVarContext all
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\brumalo.exe" "" "$INSTDIR\brumalo.exe" 0 \
    SW_SHOWNORMAL "" "Расчёт летних теплопритоков помещения"
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  !include "${LISTS}/uninstall.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$DESKTOP\${PRODUCT}.lnk"

  ; The file types, if they are still ours.
  ReadRegStr $0 HKLM "Software\Classes\.rcf" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey HKLM "Software\Classes\.rcf"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  ReadRegStr $0 HKLM "Software\Classes\.rcs" ""
  StrCmp $0 "${SUMMARY_PROGID}" 0 +2
    DeleteRegKey HKLM "Software\Classes\.rcs"
  DeleteRegKey HKLM "Software\Classes\${SUMMARY_PROGID}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
