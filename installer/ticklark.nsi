; The per-user installer of Ticklark and its uninstaller. Built by installer.cmake, which defines
; PACKAGE (the folder holding an installed program folder's files), OUTPUT_FILE, ICON, SIGN (the
; signing command without the file), GENERATED (the folder of the uninstall list) and the source
; headers the names and version come from.
;
; Per user, under %LOCALAPPDATA%\Programs, without administrator rights: the program keeps its
; data in "setting" and the updater replaces files inside the program folder, so the user must
; be able to write there.

Unicode true
Target amd64-unicode  ; the programs are 64-bit
RequestExecutionLevel user
ManifestDPIAware true
SetCompressor /SOLID lzma

!searchparse /file "${PRODUCT_HEADER}" '#define TKL_PRODUCT_NAME "' PRODUCT_NAME '"'
!searchparse /file "${PRODUCT_HEADER}" '#define TKL_COMPANY_NAME "' COMPANY_NAME '"'
!searchparse /file "${PRODUCT_HEADER}" '#define TKL_COPYRIGHT "' COPYRIGHT '"'
!searchparse /file "${PRODUCT_HEADER}" '#define TKL_SINGLE_INSTANCE_MUTEX "' RUNNING_MUTEX '"'
!searchparse /file "${VERSION_HEADER}" '#define TKL_VERSION_TEXT "' VERSION '"'

!define PROGRAM "Ticklark.exe"
!define SHORTCUT "${PRODUCT_NAME}.lnk"
!define OLD_SHORTCUT "Harrowby.lnk"  ; the name older versions gave their shortcuts
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Ticklark"

Name "${PRODUCT_NAME}"
OutFile "${OUTPUT_FILE}"
InstallDir "$LOCALAPPDATA\Programs\Ticklark"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT_NAME} ${VERSION}"
!finalize '${SIGN} "%1"'
!uninstfinalize '${SIGN} "%1"'

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT_NAME}"
VIAddVersionKey /LANG=1041 "CompanyName" "${COMPANY_NAME}"
VIAddVersionKey /LANG=1041 "FileDescription" "${PRODUCT_NAME} セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "${COPYRIGHT}"

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

; Files in use cannot be replaced or removed, and a running program would write its settings
; back after the uninstaller took them: both wait until the user has closed it. The program
; holds its single-instance mutex while it runs. Silently, the run ends with error level 2.
!macro RefuseWhileRunning
    ${Do}
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .r0'
        ${If} $0 P= 0
            ${Break}
        ${EndIf}
        System::Call 'kernel32::CloseHandle(p r0)'
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
            "${PRODUCT_NAME}が起動しています。$\r$\n${PRODUCT_NAME}を終了してから［再試行］を押してください。" \
            /SD IDCANCEL IDRETRY +3
        SetErrorLevel 2
        Quit
    ${Loop}
!macroend

Function .onInit
    SetShellVarContext current
    !insertmacro RefuseWhileRunning
FunctionEnd

Function un.onInit
    SetShellVarContext current
    !insertmacro RefuseWhileRunning
FunctionEnd

Section "${PRODUCT_NAME}" SectionProgram
    SectionIn RO
    SetOutPath "$INSTDIR"
    File /r /x Ticklark.ini "${PACKAGE}/*"
    ; The operator's settings survive an upgrade: written only when there is none.
    ${IfNot} ${FileExists} "$INSTDIR\Ticklark.ini"
        File "${PACKAGE}/Ticklark.ini"
    ${EndIf}
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    CreateShortcut "$SMPROGRAMS\${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${COMPANY_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "デスクトップにショートカットを作る" SectionDesktop
    CreateShortcut "$DESKTOP\${SHORTCUT}" "$INSTDIR\${PROGRAM}" "" "$INSTDIR\${PROGRAM}" 0
SectionEnd

Section "Uninstall"
    !include "${GENERATED}/uninstall_files.nsh"
    Delete "$INSTDIR\${UNINSTALLER}"

    ; The user's settings, alert ticks and received data: removed only when the user says so
    ; (never silently).
    ${If} ${FileExists} "$INSTDIR\setting\*.*"
        MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 \
            "設定とデータ（アラートのチェック、受信した指標やニュースなど）が入った setting フォルダも削除しますか？$\r$\n［いいえ］を選ぶと、setting フォルダは残ります。" \
            /SD IDNO IDNO +2
        RMDir /r "$INSTDIR\setting"
    ${EndIf}
    RMDir "$INSTDIR"

    ; Shortcuts of ours, made here or by the program's setup; a shortcut to a removed program
    ; would only show an error.
    Delete "$SMPROGRAMS\${SHORTCUT}"
    Delete "$DESKTOP\${SHORTCUT}"
    Delete "$DESKTOP\${OLD_SHORTCUT}"
    Delete "$SMSTARTUP\${SHORTCUT}"
    Delete "$SMSTARTUP\${OLD_SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
