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
!define OLD_STARTUP_SHORTCUT "Harrowby.lnk"  ; the name older versions gave the start-up one
!define UNINSTALLER "uninstall.exe"
; The components the user left out, for the program's first-run setup (src/app/first_dlg_win.cpp).
!define CHOICES "installer.ini"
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
!include Sections.nsh

; The shell's link object, read through COM (Debian's NSIS has no plug-in for it): the interfaces
; and the places of their methods in the method tables.
!define CLSID_SHELL_LINK "{00021401-0000-0000-C000-000000000046}"
!define IID_SHELL_LINK_W "{000214F9-0000-0000-C000-000000000046}"
!define IID_PERSIST_FILE "{0000010B-0000-0000-C000-000000000046}"
!define CLSCTX_INPROC_SERVER 1
!define STGM_READ 0
!define QUERY_INTERFACE 0
!define RELEASE 2
!define SHELL_LINK_GET_PATH 3
!define PERSIST_FILE_LOAD 5
!define WC_NO_BEST_FIT_CHARS 0x400

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_COMPONENTSPAGE_NODESC
; Three lines fit above the folder box.
!define MUI_DIRECTORYPAGE_TEXT_TOP \
    "インストール先は、空のフォルダか、${PRODUCT_NAME}の入ったフォルダ（更新）です。ほかのファイルがあるフォルダや、シフトJISにない文字（é、中国語・韓国語の文字など）を名前に含むフォルダは選べません（C:\Ticklark などを指定）。"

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

; The program's first-run setup offers the desktop shortcut again unless it was left out here.
Section "-RecordChoices"
    ${If} ${SectionIsSelected} ${SectionDesktop}
        Delete "$INSTDIR\${CHOICES}"
    ${Else}
        WriteINIStr "$INSTDIR\${CHOICES}" "Components" "Desktop" "0"
    ${EndIf}
SectionEnd

; The folder must be empty, missing or an installation of ours: installing among other files would
; overwrite those of the same names, and the uninstaller would later delete them (and offer to
; delete a "setting" folder that was there before). Its name must also be one that code page 932
; can hold: the programs name their files in it and refuse to run from anywhere else.
Var InstallFolderRefused  ; set by CheckInstallFolder: 1 when $INSTDIR may not take the program

Function CheckInstallFolder
    Push $0  ; 1 when code page 932 lacks a character of the name
    Push $1  ; ${DirState}: 1 holds entries, 0 empty, -1 missing
    StrCpy $0 0
    System::Call 'kernel32::WideCharToMultiByte(i 932, i ${WC_NO_BEST_FIT_CHARS}, w "$INSTDIR", i -1, p 0, i 0, p 0, *i 0 r0) i'
    ${DirState} "$INSTDIR" $1
    ${If} $0 <> 0
        StrCpy $InstallFolderRefused 1
    ${ElseIf} $1 = 1
    ${AndIfNot} ${FileExists} "$INSTDIR\${PROGRAM}"
        StrCpy $InstallFolderRefused 1
    ${Else}
        StrCpy $InstallFolderRefused 0
    ${EndIf}
    Pop $1
    Pop $0
FunctionEnd

Function .onVerifyInstDir
    Call CheckInstallFolder
    ${If} $InstallFolderRefused = 1
        Abort
    ${EndIf}
FunctionEnd

Function .onInit
    SetShellVarContext current
    !insertmacro RefuseWhileRunning
    ; "/NODESKTOP": the desktop shortcut left out, for a silent install.
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/NODESKTOP" $1
    ${IfNot} ${Errors}
        !insertmacro UnselectSection ${SectionDesktop}
    ${EndIf}
    ; The folder page checks the folder; a silent install ("/D=") has none: it ends with error
    ; level 2 instead.
    ${If} ${Silent}
        Call CheckInstallFolder
        ${If} $InstallFolderRefused = 1
            SetErrorLevel 2
            Quit
        ${EndIf}
    ${EndIf}
FunctionEnd

; Deletes the shortcut whose path is on the stack when it starts this installation's program: one
; of the same name may start another copy, or have been made by the user.
Function un.DeleteShortcutToProgram
    Exch $0  ; the shortcut
    Push $1  ; the link object
    Push $2  ; its file interface
    Push $3  ; its target
    Push $4  ; result
    StrCpy $3 ""
    System::Call 'ole32::CoCreateInstance(g "${CLSID_SHELL_LINK}", p 0, i ${CLSCTX_INPROC_SERVER}, g "${IID_SHELL_LINK_W}", *p .r1) i .r4'
    ${If} $4 = 0
        System::Call '$1->${QUERY_INTERFACE}(g "${IID_PERSIST_FILE}", *p .r2) i .r4'
        ${If} $4 = 0
            System::Call '$2->${PERSIST_FILE_LOAD}(w r0, i ${STGM_READ}) i .r4'
            ${If} $4 = 0
                System::Call '$1->${SHELL_LINK_GET_PATH}(w .r3, i ${NSIS_MAX_STRLEN}, p 0, i 0) i .r4'
            ${EndIf}
            System::Call '$2->${RELEASE}()'
        ${EndIf}
        System::Call '$1->${RELEASE}()'
    ${EndIf}
    ${If} $3 == "$INSTDIR\${PROGRAM}"  ; without regard to case, as Windows names files
        Delete "$0"
    ${EndIf}
    Pop $4
    Pop $3
    Pop $2
    Pop $1
    Pop $0
FunctionEnd

!macro DeleteShortcutToProgram SHORTCUT_PATH
    Push "${SHORTCUT_PATH}"
    Call un.DeleteShortcutToProgram
!macroend

Section "Uninstall"
    ; Shortcuts to this installation, made here or by the program's setup (the start-up one also
    ; under its older name); a shortcut to a removed program would only show an error.
    !insertmacro DeleteShortcutToProgram "$SMPROGRAMS\${SHORTCUT}"
    !insertmacro DeleteShortcutToProgram "$DESKTOP\${SHORTCUT}"
    !insertmacro DeleteShortcutToProgram "$SMSTARTUP\${SHORTCUT}"
    !insertmacro DeleteShortcutToProgram "$SMSTARTUP\${OLD_STARTUP_SHORTCUT}"

    !include "${GENERATED}/uninstall_files.nsh"
    Delete "$INSTDIR\${CHOICES}"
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
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
