; Verilune's Windows installer (makensis, from cmake/VeriluneInstaller.cmake).
;
; Per machine, 64-bit: the host program, its windowing library, the plug-in
; module, the broker it starts and the samples go into one folder under
; Program Files. The plug-in module and the 32-bit broker go into the
; plug-ins folder of each Acrobat and Acrobat Reader whose install path is in
; the registry. What went into plug-ins folders is recorded under the
; uninstall key, so the uninstaller (and an upgrade) takes back exactly that.
;
; Defined by the build: VERSION, COPYRIGHT, OUTFILE, BIN_DIR, BROKER_I686, STAGE_DIR,
; ICON.
; Command line: /S silent, /D=folder (last, unquoted) the program's folder;
; the uninstaller also takes /REMOVESETTINGS.
; Exit codes, as NSIS has them: 0 done, 1 cancelled by the user, 2 stopped
; by an error.

Unicode true
Target amd64-unicode
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh

!define PRODUCT "Verilune"
!define PUBLISHER "Vantrel"
!define MODULE "VANTVerilune.api"
!define BROKER "VantrelBroker.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Verilune"
; The plug-in's settings: the key the module's profile name gives.
!define SETTINGS_KEY "Software\Vantrel\VANTVerilune.INI"
!define MAKER_KEY "Software\Vantrel"
!define HOSTS_INI "$PLUGINSDIR\hosts.ini"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"

Var LogPath
Var PlacedCount
Var AcrobatText
Var ReaderText

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TITLE "Install ${PRODUCT} ${VERSION}"
!define MUI_WELCOMEPAGE_TEXT "${PRODUCT} tells, for PDF files, whether they are tagged and whether they declare PDF/UA or PDF/A.$\r$\n$\r$\nThis installs:$\r$\n$\r$\n- the ${PRODUCT} program and its sample PDFs, in a folder under Program Files, with an entry in the Start menu;$\r$\n$\r$\n- the ${PRODUCT} plug-in for Adobe Acrobat and Adobe Acrobat Reader: the plug-in (${MODULE}) and its helper program (${BROKER}) are copied into the plug-ins folder of each one found on this computer.$\r$\n$\r$\nClose Acrobat and Acrobat Reader before you continue.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME

!define MUI_PAGE_HEADER_TEXT "Copyright and licences"
!define MUI_PAGE_HEADER_SUBTEXT "Who holds the rights to ${PRODUCT} and to the code it contains."
!define MUI_LICENSEPAGE_TEXT_TOP "The copyright file of ${PRODUCT}:"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Click Next to continue."
!define MUI_LICENSEPAGE_BUTTON "&Next >"
!insertmacro MUI_PAGE_LICENSE "${STAGE_DIR}/copyright.txt"

!define MUI_COMPONENTSPAGE_TEXT_TOP "Choose where the plug-in goes. Acrobat and Acrobat Reader found on this computer are ticked; one that was not found cannot be chosen."
!insertmacro MUI_PAGE_COMPONENTS

!define MUI_DIRECTORYPAGE_TEXT_TOP "The ${PRODUCT} program and its sample PDFs go into this folder. The plug-in goes into the plug-ins folders chosen before, whichever folder you choose here."
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_TITLE "${PRODUCT} is installed"
!define MUI_FINISHPAGE_TEXT "Start ${PRODUCT} from the Start menu, or in Acrobat from Extensions > Vantrel > Verilune... (restart Acrobat if it was open).$\r$\n$\r$\nWhat was installed where is listed in install.log in the program's folder. Remove ${PRODUCT} from Apps (Add or Remove Programs)."
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_COMPONENTSPAGE_TEXT_TOP "${PRODUCT} and the plug-in files it put into Acrobat's plug-ins folders are removed. Your settings stay unless you tick them."
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; Writes one line to the screen and to the log.
!macro LogFunction UN
Function ${UN}WriteLog
  Exch $0
  Push $1
  DetailPrint "$0"
  ClearErrors
  FileOpen $1 "$LogPath" a
  ${IfNot} ${Errors}
    FileSeek $1 0 END
    FileWriteUTF16LE /BOM $1 "$0$\r$\n"
    FileClose $1
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro LogFunction ""
!insertmacro LogFunction "un."

!macro Log TEXT
  Push "${TEXT}"
  Call WriteLog
!macroend
!macro UnLog TEXT
  Push "${TEXT}"
  Call un.WriteLog
!macroend

; Deletes one file, saying so, or why not.
!macro RemoveFileMacro UN
Function ${UN}RemoveFile
  Exch $0
  ${If} ${FileExists} "$0"
    ClearErrors
    Delete "$0"
    ${If} ${Errors}
      Push "Could not remove $0 (is a program using it?)"
    ${Else}
      Push "Removed $0"
    ${EndIf}
    Call ${UN}WriteLog
  ${EndIf}
  Pop $0
FunctionEnd
!macroend
!insertmacro RemoveFileMacro ""
!insertmacro RemoveFileMacro "un."

; Takes the plug-in files the recorded install put into plug-ins folders out
; again, and the record with them. A broker that was there before stays.
!macro RemovePlacedMacro UN
Function ${UN}RemovePlacedPlugIns
  Push $R0
  Push $R1
  Push $R2
  StrCpy $R0 1
  ${Do}
    ReadRegStr $R1 HKLM "${UNINSTALL_KEY}" "PlugIns$R0"
    ${IfThen} $R1 == "" ${|} ${ExitDo} ${|}
    Push "$R1\${MODULE}"
    Call ${UN}RemoveFile
    ReadRegDWORD $R2 HKLM "${UNINSTALL_KEY}" "PlugInsBroker$R0"
    ${If} $R2 = 1
      Push "$R1\${BROKER}"
      Call ${UN}RemoveFile
    ${EndIf}
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "PlugIns$R0"
    DeleteRegValue HKLM "${UNINSTALL_KEY}" "PlugInsBroker$R0"
    IntOp $R0 $R0 + 1
  ${Loop}
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro RemovePlacedMacro ""
!insertmacro RemovePlacedMacro "un."

; Puts the plug-in module and the broker into the plug-ins folders found for
; one product (its section of hosts.ini), recording each before it is written
; so that even a stopped install can be taken back.
Function PlacePlugIns
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  ReadINIStr $R1 "${HOSTS_INI}" $R0 "Count"
  StrCpy $R2 1
  ${While} $R2 <= $R1
    ReadINIStr $R3 "${HOSTS_INI}" $R0 "Folder$R2"
    IntOp $PlacedCount $PlacedCount + 1
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PlugIns$PlacedCount" "$R3"
    SetOutPath "$R3"
    File "${BIN_DIR}/${MODULE}"
    !insertmacro Log "Installed $R3\${MODULE}"
    ${If} ${FileExists} "$R3\${BROKER}"
      ; Another of the maker's plug-ins brought it: it stays theirs.
      WriteRegDWORD HKLM "${UNINSTALL_KEY}" "PlugInsBroker$PlacedCount" 0
      !insertmacro Log "Kept the ${BROKER} already in $R3"
    ${Else}
      WriteRegDWORD HKLM "${UNINSTALL_KEY}" "PlugInsBroker$PlacedCount" 1
      File "/oname=${BROKER}" "${BROKER_I686}"
      !insertmacro Log "Installed $R3\${BROKER}"
    ${EndIf}
    IntOp $R2 $R2 + 1
  ${EndWhile}
  Pop $R3
  Pop $R2
  Pop $R1
  Pop $R0
FunctionEnd

Section "Program and samples" SecProgram
  SectionIn RO
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  StrCpy $LogPath "$INSTDIR\install.log"
  !insertmacro Log "${PRODUCT} ${VERSION} setup, into $INSTDIR"
  ; An upgrade first takes back what the previous install put into
  ; plug-ins folders; the sections below put the new files where chosen now.
  Call RemovePlacedPlugIns
  StrCpy $PlacedCount 0

  File "${BIN_DIR}/verilune.exe"
  File "${BIN_DIR}/VantrelUI.dll"
  File "${BIN_DIR}/${MODULE}"
  File "${BIN_DIR}/${BROKER}"
  File "/oname=verilune.ico" "${ICON}"
  !include "${STAGE_DIR}/samples_install.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  !insertmacro Log "Installed the program, its samples and uninstall.exe in $INSTDIR"

  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\verilune.exe" "--gui" "$INSTDIR\verilune.ico" 0
  !insertmacro Log "Created the Start-menu entry $SMPROGRAMS\${PRODUCT}.lnk"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\verilune.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "https://www.vantrel.com/verilune/"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Adobe Acrobat" SecAcrobat
  Push "Acrobat"
  Call PlacePlugIns
SectionEnd

Section "Adobe Acrobat Reader" SecReader
  Push "Reader"
  Call PlacePlugIns
SectionEnd

Section "-Size"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  !insertmacro Log "Registered ${PRODUCT} ${VERSION} in Add or Remove Programs"
SectionEnd

Section "un.Program and plug-in" SecUnProgram
  SectionIn RO
  SetShellVarContext all
  StrCpy $LogPath "$TEMP\verilune-uninstall.log"
  !insertmacro UnLog "Removing ${PRODUCT} from $INSTDIR"
  Call un.RemovePlacedPlugIns
  Push "$SMPROGRAMS\${PRODUCT}.lnk"
  Call un.RemoveFile
  Delete "$INSTDIR\verilune.exe"
  Delete "$INSTDIR\VantrelUI.dll"
  Delete "$INSTDIR\${MODULE}"
  Delete "$INSTDIR\${BROKER}"
  Delete "$INSTDIR\verilune.ico"
  !include "${STAGE_DIR}/samples_remove.nsh"
  Delete "$INSTDIR\install.log"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: what the user put there stays.
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\*.*"
    !insertmacro UnLog "Kept $INSTDIR: it holds files ${PRODUCT} did not install"
  ${Else}
    !insertmacro UnLog "Removed the program and its samples from $INSTDIR"
  ${EndIf}
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  !insertmacro UnLog "Removed ${PRODUCT} from Add or Remove Programs"
SectionEnd

Section /o "un.Your ${PRODUCT} settings" SecUnSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "${MAKER_KEY}"
  !insertmacro UnLog "Removed your settings, HKEY_CURRENT_USER\${SETTINGS_KEY}"
SectionEnd

; Each version of one product under HKLM\Software\Adobe\KEY records its
; install path; its plug-ins folder is plug_ins there. Only the 64-bit view:
; the plug-in is a 64-bit module, which a 32-bit Acrobat cannot load.
Function FindHostFolders
  Exch $R1 ; hosts.ini section
  Exch
  Exch $R0 ; key under Software\Adobe
  Push $R2
  Push $R3
  Push $R4
  Push $R5
  StrCpy $R2 0
  StrCpy $R3 0
  ${Do}
    EnumRegKey $R4 HKLM "Software\Adobe\$R0" $R2
    ${IfThen} $R4 == "" ${|} ${ExitDo} ${|}
    IntOp $R2 $R2 + 1
    ReadRegStr $R5 HKLM "Software\Adobe\$R0\$R4\InstallPath" ""
    ${IfThen} $R5 == "" ${|} ${Continue} ${|}
    ; Some versions record the path with a closing backslash.
    StrCpy $R4 $R5 1 -1
    ${IfThen} $R4 == "\" ${|} StrCpy $R5 $R5 -1 ${|}
    ${If} ${FileExists} "$R5\plug_ins\*.*"
      IntOp $R3 $R3 + 1
      WriteINIStr "${HOSTS_INI}" $R1 "Folder$R3" "$R5\plug_ins"
    ${EndIf}
  ${Loop}
  WriteINIStr "${HOSTS_INI}" $R1 "Count" $R3
  Pop $R5
  Pop $R4
  Pop $R3
  Pop $R2
  Pop $R0
  Pop $R1
FunctionEnd

; The section of one product: ticked with the folders it will go into, or
; greyed out when none was found.
!macro OfferHost SECTION INI_SECTION LABEL SHORT_LABEL TEXT_VAR
  ReadINIStr $0 "${HOSTS_INI}" ${INI_SECTION} "Count"
  ${If} $0 = 0
    SectionSetFlags ${SECTION} ${SF_RO}
    SectionSetText ${SECTION} "${SHORT_LABEL}: not found"
    StrCpy ${TEXT_VAR} "${LABEL} was not found on this computer."
  ${Else}
    StrCpy ${TEXT_VAR} "Copies ${MODULE} and ${BROKER} into:"
    StrCpy $1 1
    ${While} $1 <= $0
      ReadINIStr $2 "${HOSTS_INI}" ${INI_SECTION} "Folder$1"
      StrCpy ${TEXT_VAR} "${TEXT_VAR}$\r$\n$2"
      IntOp $1 $1 + 1
    ${EndWhile}
  ${EndIf}
!macroend

Function .onInit
  SetRegView 64
  SetShellVarContext all
  InitPluginsDir
  Push "Adobe Acrobat"
  Push "Acrobat"
  Call FindHostFolders
  Push "Acrobat Reader"
  Push "Reader"
  Call FindHostFolders
  !insertmacro OfferHost ${SecAcrobat} "Acrobat" "Adobe Acrobat" "Adobe Acrobat" $AcrobatText
  !insertmacro OfferHost ${SecReader} "Reader" "Adobe Acrobat Reader" "Acrobat Reader" $ReaderText
FunctionEnd

Function un.onInit
  SetRegView 64
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVESETTINGS" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecUnSettings}
  ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecProgram} "verilune.exe, its windowing library, the plug-in and the sample PDFs, in the folder chosen next, with a Start-menu entry and an uninstaller."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecAcrobat} $AcrobatText
  !insertmacro MUI_DESCRIPTION_TEXT ${SecReader} $ReaderText
!insertmacro MUI_FUNCTION_DESCRIPTION_END

!insertmacro MUI_UNFUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUnProgram} "The program, its samples, the Start-menu entry, and the plug-in files it put into Acrobat's plug-ins folders."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecUnSettings} "The folders and choices the plug-in remembers (HKEY_CURRENT_USER\${SETTINGS_KEY}). Kept unless ticked."
!insertmacro MUI_UNFUNCTION_DESCRIPTION_END
