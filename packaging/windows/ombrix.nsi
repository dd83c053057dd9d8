; The Windows setup program, ombrix-<version>-setup.exe. Built by the cross
; build's `setup` target (cmake/Setup.cmake), which defines:
;   VERSION    the program's version ("1.0.0")
;   OUTFILE    the setup program to write
;   EXE64      the 64-bit ombrix.exe
;   EXE32      the 32-bit ombrix.exe (optional: without it the setup
;              installs on 64-bit Windows only)
;   ICON       the program's icon
;   LICENSE    the licence text
;   FILES      an include file with the macros OmbrixPages (installs the help
;              pages) and OmbrixRemovePages (removes them)
;
; It installs for the current user, without administrator rights, into
; %LOCALAPPDATA%\Programs\Ombrix: a folder the user can write, so that the
; settings stay beside the program. Installed and removed silently with /S.

Unicode true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"
!include "${FILES}"

!define PRODUCT "The Ombril Design Environment"
!define PUBLISHER "The Ombrix developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ombrix"
!define PROGID "Ombrix.OmbrilFile"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; Where the setup notes which file types it made Ombrix the default for, so
; that the uninstaller gives back only those.
!define SETUP_KEY "Software\Ombrix\Setup"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Ombrix"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Ombrix ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Ombrix"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\ombrix.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; --- file types ---------------------------------------------------------------

; Lists Ombrix under "Open with" for one extension, and makes it the
; type's program where no other program has the type yet.
!macro OmbrixFileType EXT
  WriteRegStr HKCU "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKCU "Software\Classes\Applications\ombrix.exe\SupportedTypes" "${EXT}" ""
  ; The user's own types and the machine's, as HKEY_CLASSES_ROOT merges them.
  ReadRegStr $0 HKCU "Software\Classes\${EXT}" ""
  ReadRegStr $1 HKLM "Software\Classes\${EXT}" ""
  ${If} $0 == ""
  ${AndIf} $1 == ""
    WriteRegStr HKCU "Software\Classes\${EXT}" "" "${PROGID}"
    WriteRegStr HKCU "${SETUP_KEY}\DefaultFor" "${EXT}" "${PROGID}"
  ${EndIf}
!macroend

; Removes a key of HKCU that holds nothing any more: no value (the default
; one included) and no key. (DeleteRegKey /ifempty looks at the keys only,
; and would take other programs' values with it.)
!macro OmbrixRemoveBareKey KEY
  ClearErrors
  ReadRegStr $1 HKCU "${KEY}" ""
  EnumRegValue $2 HKCU "${KEY}" 0
  EnumRegKey $3 HKCU "${KEY}" 0
  ${If} $1 == ""
  ${AndIf} $2 == ""
  ${AndIf} $3 == ""
    DeleteRegKey HKCU "${KEY}"
  ${EndIf}
!macroend

; Takes back what OmbrixFileType did: the "Open with" entry, and the default
; only where the setup set it and it is still ours.
!macro OmbrixRemoveFileType EXT
  DeleteRegValue HKCU "Software\Classes\${EXT}\OpenWithProgids" "${PROGID}"
  !insertmacro OmbrixRemoveBareKey "Software\Classes\${EXT}\OpenWithProgids"
  ReadRegStr $0 HKCU "${SETUP_KEY}\DefaultFor" "${EXT}"
  ReadRegStr $1 HKCU "Software\Classes\${EXT}" ""
  ${If} $0 == "${PROGID}"
  ${AndIf} $1 == "${PROGID}"
    DeleteRegValue HKCU "Software\Classes\${EXT}" ""
  ${EndIf}
  !insertmacro OmbrixRemoveBareKey "Software\Classes\${EXT}"
!macroend

; --- install --------------------------------------------------------------------

Section "!${PRODUCT}" SecProgram
  SectionIn RO
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  ; The build that fits the machine.
  !ifdef EXE32
    ${If} ${RunningX64}
      File "/oname=ombrix.exe" "${EXE64}"
    ${Else}
      File "/oname=ombrix.exe" "${EXE32}"
    ${EndIf}
  !else
    File "/oname=ombrix.exe" "${EXE64}"
  !endif
  !insertmacro OmbrixPages
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "${SHORTCUT}" "$INSTDIR\ombrix.exe" "" "$INSTDIR\ombrix.exe" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ombrix.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Open Ombril files (.omb, .ombril, .i, .ocd) with Ombrix" SecFileTypes
  WriteRegStr HKCU "Software\Classes\${PROGID}" "" "Ombril file"
  WriteRegStr HKCU "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\ombrix.exe,0"
  WriteRegStr HKCU "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\ombrix.exe" "%1"'
  WriteRegStr HKCU "Software\Classes\Applications\ombrix.exe" "FriendlyAppName" "${PRODUCT}"
  WriteRegStr HKCU "Software\Classes\Applications\ombrix.exe\shell\open\command" "" '"$INSTDIR\ombrix.exe" "%1"'
  !insertmacro OmbrixFileType ".omb"
  !insertmacro OmbrixFileType ".ombril"
  !insertmacro OmbrixFileType ".i"
  !insertmacro OmbrixFileType ".ocd"
  ; SHCNE_ASSOCCHANGED: Explorer takes the new types at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

Function .onInit
  SetShellVarContext current
  !ifndef EXE32
    ${IfNot} ${RunningX64}
      MessageBox MB_OK|MB_ICONSTOP "This setup program holds the 64-bit Ombrix only; this Windows is 32-bit." /SD IDOK
      Abort
    ${EndIf}
  !endif
FunctionEnd

; --- uninstall ------------------------------------------------------------------

Section "Uninstall"
  SetShellVarContext current
  Delete "$INSTDIR\ombrix.exe"
  !insertmacro OmbrixRemovePages
  Delete "$INSTDIR\uninstall.exe"
  Delete "${SHORTCUT}"

  !insertmacro OmbrixRemoveFileType ".omb"
  !insertmacro OmbrixRemoveFileType ".ombril"
  !insertmacro OmbrixRemoveFileType ".i"
  !insertmacro OmbrixRemoveFileType ".ocd"
  DeleteRegKey HKCU "Software\Classes\${PROGID}"
  DeleteRegKey HKCU "Software\Classes\Applications\ombrix.exe"
  DeleteRegKey HKCU "${SETUP_KEY}"
  !insertmacro OmbrixRemoveBareKey "Software\Ombrix"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  ; What the program itself leaves while it works: the script files of its
  ; runs and its settings lock. The settings and their backup stay.
  Delete "$INSTDIR\~ombrilcon*.bat"
  Delete "$INSTDIR\~ombrixini.lck"
  Delete "$APPDATA\Ombrix\~ombrilcon*.bat"
  Delete "$APPDATA\Ombrix\~ombrixini.lck"
  RMDir "$INSTDIR"
  RMDir "$APPDATA\Ombrix"

  ; $R0: the folders that still hold something, one to a line; $R1: the
  ; same on one line, for the list of what was done.
  StrCpy $R0 ""
  StrCpy $R1 ""
  ${If} ${FileExists} "$INSTDIR\*.*"
    StrCpy $R0 "$\r$\n$INSTDIR"
    StrCpy $R1 " $INSTDIR"
  ${EndIf}
  ${If} ${FileExists} "$APPDATA\Ombrix\*.*"
    StrCpy $R0 "$R0$\r$\n$APPDATA\Ombrix"
    StrCpy $R1 "$R1 $APPDATA\Ombrix"
  ${EndIf}
  ${If} $R0 != ""
    DetailPrint "Left in place: your settings and your own files in$R1"
    MessageBox MB_OK|MB_ICONINFORMATION "Ombrix has been removed. Your settings (ombrix.ini and its backup) and your own files were left in place, in:$R0" /SD IDOK
  ${EndIf}
SectionEnd
