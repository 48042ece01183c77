; SPDX-License-Identifier: GPL-3.0-or-later
; The Windows installer: the console calculator, and the window with its Qt files when a Windows
; Qt build is given. Built by makensis (the calvorex_installer target passes the defines):
;   VERSION     2.0.0
;   OUTFILE     the installer to write
;   CLI_EXE     calvorex-cli.exe
;   WINDOW_DIR  optional: calvorex.exe with what windeployqt put beside it
;   WINDOW_FILES  with WINDOW_DIR: the uninstaller's lines that remove those files
;   ICON        optional: the program's .ico
;   LICENSE, README, HELP_DIR   the licence, the README and the folder of help pages
; Per user (no administrator needed) or for all users: /CurrentUser or /AllUsers on the command
; line, else the first page asks; /S installs silently, /D=FOLDER picks the folder, /PATH adds the
; folder to PATH (the user's, or the system's for all users), which the components page offers too.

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
!include LogicLib.nsh
!include Sections.nsh
!include FileFunc.nsh
!include WinMessages.nsh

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

; The GPL asks for no acceptance: the page shows it, and Next goes on.
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(LicenceNote)"
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Russian"

LangString LicenceNote ${LANG_ENGLISH} "Calvorex is free software under this licence; you need not accept it to use the program."
LangString LicenceNote ${LANG_RUSSIAN} "Кальворекс — свободная программа под этой лицензией; чтобы пользоваться программой, принимать её не нужно."
LangString PathSection ${LANG_ENGLISH} "Add the program's folder to PATH"
LangString PathSection ${LANG_RUSSIAN} "Добавить папку программы в PATH"
LangString PathTooLong ${LANG_ENGLISH} "PATH is too long to be changed safely; it was left as it is."
LangString PathTooLong ${LANG_RUSSIAN} "PATH слишком длинный, чтобы безопасно его изменить; он оставлен как есть."

; The PATH of the install mode's environment: the user's key, or the machine's for all users.
!define USER_ENVIRONMENT "Environment"
!define SYSTEM_ENVIRONMENT "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

; $R0 := ROOT\KEY's Path, "" when there is none; $R3 := 1 when it is there but longer than an NSIS
; string holds (read as "" then), so that it is never written back cut short.
!macro ReadPath ROOT KEY
  StrCpy $R3 0
  ClearErrors
  ReadRegStr $R0 ${ROOT} "${KEY}" "Path"
  ${If} ${Errors}
    StrCpy $R0 ""
    StrCpy $R1 0
    ${Do}
      ClearErrors
      EnumRegValue $R2 ${ROOT} "${KEY}" $R1
      ${If} ${Errors}
      ${OrIf} $R2 == ""
        ${ExitDo}
      ${EndIf}
      ${If} $R2 == "Path"
        StrCpy $R3 1
        ${ExitDo}
      ${EndIf}
      IntOp $R1 $R1 + 1
    ${Loop}
  ${EndIf}
!macroend

; $R5 := $R0 without the entries that name $INSTDIR (case aside, with or without a trailing \);
; $R6 := how many there were.
!macro DropEntry UN
Function ${UN}DropEntry
  StrCpy $R5 ""
  StrCpy $R6 0
  StrCpy $R7 "$R0;"
  ${Do}
    ; $R8 := the entry before the next ";", $R7 := the rest
    StrCpy $R9 0
    ${Do}
      StrCpy $R8 $R7 1 $R9
      ${IfThen} $R8 == ";" ${|} ${ExitDo} ${|}
      IntOp $R9 $R9 + 1
    ${Loop}
    StrCpy $R8 $R7 $R9
    IntOp $R9 $R9 + 1
    StrCpy $R7 $R7 "" $R9
    ${If} $R8 == "$INSTDIR"
    ${OrIf} $R8 == "$INSTDIR\"
      IntOp $R6 $R6 + 1
    ${ElseIf} $R8 != ""
      ${If} $R5 == ""
        StrCpy $R5 $R8
      ${Else}
        StrCpy $R5 "$R5;$R8"
      ${EndIf}
    ${EndIf}
  ${LoopUntil} $R7 == ""
FunctionEnd
!macroend
!insertmacro DropEntry ""
!insertmacro DropEntry "un."

!macro AddToPath ROOT KEY
  !insertmacro ReadPath ${ROOT} "${KEY}"
  Call DropEntry
  StrLen $R1 "$R0;$INSTDIR"
  ${If} $R3 == 1
  ${OrIf} $R1 >= ${NSIS_MAX_STRLEN}
    DetailPrint "$(PathTooLong)"
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(PathTooLong)" /SD IDOK
  ${ElseIf} $R6 == 0
    ${If} $R0 == ""
      WriteRegExpandStr ${ROOT} "${KEY}" "Path" "$INSTDIR"
    ${Else}
      WriteRegExpandStr ${ROOT} "${KEY}" "Path" "$R0;$INSTDIR"
    ${EndIf}
    ; Only an entry the installer made is taken away again.
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "AddedToPath" 1
  ${EndIf}
!macroend

!macro RemoveFromPath ROOT KEY
  !insertmacro ReadPath ${ROOT} "${KEY}"
  Call un.DropEntry
  ${If} $R3 == 1
    DetailPrint "$(PathTooLong)"
  ${ElseIf} $R6 > 0
    ${If} $R5 == ""
      DeleteRegValue ${ROOT} "${KEY}" "Path"
    ${Else}
      WriteRegExpandStr ${ROOT} "${KEY}" "Path" "$R5"
    ${EndIf}
  ${EndIf}
!macroend

Section "-${APP}"
  SetOutPath "$INSTDIR"
  File "/oname=calvorex-cli.exe" "${CLI_EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=README.txt" "${README}"
  ; The help pages, which the window opens from help/ beside itself.
  SetOutPath "$INSTDIR\help"
  File "${HELP_DIR}\style.css"
  SetOutPath "$INSTDIR\help\en"
  File "${HELP_DIR}\en\*.html"
  SetOutPath "$INSTDIR\help\ru"
  File "${HELP_DIR}\ru\*.html"
  SetOutPath "$INSTDIR"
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

Section /o "$(PathSection)" SectionPath
  ${If} $MultiUser.InstallMode == "AllUsers"
    !insertmacro AddToPath HKLM "${SYSTEM_ENVIRONMENT}"
  ${Else}
    !insertmacro AddToPath HKCU "${USER_ENVIRONMENT}"
  ${EndIf}
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
SectionEnd

Function .onInit
  ; The install mode sets its own default folder: a folder given with /D= goes first.
  StrCpy $0 $INSTDIR
  !insertmacro MULTIUSER_INIT
  StrCmp $0 "" +2
    StrCpy $INSTDIR $0
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/PATH" $2
  ${IfNot} ${Errors}
    SectionSetFlags ${SectionPath} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Uninstall"
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "AddedToPath"
  ${If} $0 == 1
    ${If} $MultiUser.InstallMode == "AllUsers"
      !insertmacro RemoveFromPath HKLM "${SYSTEM_ENVIRONMENT}"
    ${Else}
      !insertmacro RemoveFromPath HKCU "${USER_ENVIRONMENT}"
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=500
  ${EndIf}
  Delete "$SMPROGRAMS\${APP}\${APP}.lnk"
  Delete "$SMPROGRAMS\${APP}\${APP} console.lnk"
  RMDir "$SMPROGRAMS\${APP}"
  Delete "$INSTDIR\calvorex-cli.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\help\style.css"
  Delete "$INSTDIR\help\en\*.html"
  Delete "$INSTDIR\help\ru\*.html"
  RMDir "$INSTDIR\help\en"
  RMDir "$INSTDIR\help\ru"
  RMDir "$INSTDIR\help"
!ifdef WINDOW_DIR
  ; Only what the installer put there, file by file.
  !include "${WINDOW_FILES}"
!endif
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  ; The preferences (HKCU\Software\Calvorex) stay: they belong to the user, not to the installation.

  ; This uninstaller runs as a copy in a folder of its own in Temp, which it cannot remove while it
  ; runs: a hidden prompt removes that folder once the copy has ended (ping is its two-second wait).
  StrCpy $0 "$EXEDIR" "" -4
  StrLen $1 "$TEMP"
  StrCpy $2 "$EXEDIR" $1
  ${If} $0 == ".tmp"
  ${AndIf} $2 == "$TEMP"
    ExecShell "" "$SYSDIR\cmd.exe" '/c "for /l %i in (1,1,15) do @(if exist "$EXEDIR" (ping -n 2 127.0.0.1 >nul & rmdir /s /q "$EXEDIR" 2>nul))"' SW_HIDE
  ${EndIf}
SectionEnd
