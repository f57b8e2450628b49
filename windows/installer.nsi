; The Windows installer of the game, built by windows/pack.sh with Debian's
; makensis (-DVERSION -DSTAGE -DOUTFILE -DICON).
; A per-user install: no administrator, the program in
; %LOCALAPPDATA%\Programs\polonga, a Start-menu entry, an uninstaller listed
; in Apps & features. The installed folder has no data\savedata, so the game
; keeps the player's files under %APPDATA%\polonga and %LOCALAPPDATA%\polonga;
; the uninstaller removes the program and leaves those alone.
Unicode true
; 64-bit, as the game is (and as Debian's wine64 runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
!include "MUI2.nsh"

!define NAME "ポロンガ -ミルメル-"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\polonga"

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\polonga"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "polonga ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME} setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "polonga; the face: SIL Open Font License 1.1"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\polonga.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"
!insertmacro MUI_LANGUAGE "English"

Section "polonga"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${STAGE}\polonga.exe"
  File "${STAGE}\readme.txt"
  File /r "${STAGE}\font"
  File /r "${STAGE}\qatu"
  File /r "${STAGE}\sound"
  SetOutPath "$INSTDIR\data"
  File /r /x savedata "${STAGE}\data\*"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\polonga.exe" "" "$INSTDIR\polonga.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\polonga.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "polonga"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The program's own files only: the saves, settings, log and pictures live
; elsewhere and stay.
Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\polonga.exe"
  Delete "$INSTDIR\readme.txt"
  RMDir /r "$INSTDIR\font"
  RMDir /r "$INSTDIR\qatu"
  RMDir /r "$INSTDIR\sound"
  ; The definition folders only: a data\savedata made by hand stays.
  RMDir /r "$INSTDIR\data\admin data"
  RMDir /r "$INSTDIR\data\build data"
  RMDir /r "$INSTDIR\data\char data"
  RMDir "$INSTDIR\data"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
