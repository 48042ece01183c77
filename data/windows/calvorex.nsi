; The Windows installer: the console calculator, and the window with its Qt files when a Windows
; Qt build is given. Built by makensis (the calvorex_installer target passes the defines):
;   VERSION     2.0.0
;   OUTFILE     the installer to write
;   CLI_EXE     calvorex-cli.exe
;   WINDOW_DIR  optional: calvorex.exe with what windeployqt put beside it
;   WINDOW_FILES  with WINDOW_DIR: the uninstaller's lines that remove those files
;   ICON        optional: the program's .ico
; Per user (no administrator needed) or for all users: /CurrentUser or /AllUsers on the command
; line, else the first page asks; /S installs silently, /D=FOLDER picks the folder.

; A 64-bit installer for a 64-bit program: it needs no 32-bit layer and sees the 64-bit registry.
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP "Calvorex"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!include MultiUser.nsh
!include MUI2.nsh

Name "${APP}"
OutFile "${OUTFILE}"
BrandingText "${APP} ${VERSION}"
!ifdef ICON
  !define MUI_ICON "${ICON}"
  !define MUI_UNICON "${ICON}"
!endif

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "FileDescription" "${APP} installer"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${APP} developers"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  ; The install mode sets its own default folder: a folder given with /D= goes first.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  StrCmp $0 "" +2
    StrCpy $INSTDIR $0
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "-${APP}"
  SetOutPath "$INSTDIR"
  File "/oname=calvorex-cli.exe" "${CLI_EXE}"
!ifdef WINDOW_DIR
  File /r "${WINDOW_DIR}\*.*"
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\${APP}"
!ifdef WINDOW_DIR
  CreateShortcut "$SMPROGRAMS\${APP}\${APP}.lnk" "$INSTDIR\calvorex.exe"
!endif
  ; A console program started from the menu would close at once: open a prompt in its folder.
  CreateShortcut "$SMPROGRAMS\${APP}\${APP} console.lnk" "$SYSDIR\cmd.exe" \
    '/k "cd /d "$INSTDIR" && calvorex-cli.exe --help"'

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${APP} developers"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
!ifdef WINDOW_DIR
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\calvorex.exe"
!endif
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${APP}\${APP}.lnk"
  Delete "$SMPROGRAMS\${APP}\${APP} console.lnk"
  RMDir "$SMPROGRAMS\${APP}"
  Delete "$INSTDIR\calvorex-cli.exe"
!ifdef WINDOW_DIR
  ; Only what the installer put there, file by file.
  !include "${WINDOW_FILES}"
!endif
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; The preferences (HKCU\Software\Calvorex) stay: they belong to the user, not to the installation.
SectionEnd
