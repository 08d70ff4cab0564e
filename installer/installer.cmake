# What the Windows build ships, in two forms: package/Ticklark, a program folder as installed
# (the release zips it), and the per-user installer Ticklark-Setup-<version>.exe made from it by
# NSIS and signed (ticklark.nsi). One list names the shipped files; the uninstaller removes
# exactly those, the files the programs write beside them, and asks about "setting".

find_program(TKL_MAKENSIS makensis)
if(NOT TKL_MAKENSIS)
    message(FATAL_ERROR "makensis not found: the Windows build makes the installer with it. "
                        "Install the Debian package nsis (scripts/install-deps.sh does).")
endif()

set(TKL_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package/Ticklark)
set(TKL_INSTALLER ${CMAKE_BINARY_DIR}/installer/Ticklark-Setup-${PROJECT_VERSION}.exe)
set(installer_generated ${CMAKE_BINARY_DIR}/installer)

# The shipped files, relative to the program folder (`shipped`), and where the build has each
# (`shipped_from`, in the same order): the sounds and the page's files come from the sources,
# the rest from ${TKL_PROGRAM_DIR}.
set(shipped)
set(shipped_from)
file(GLOB source_files CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/sound/default/* ${PROJECT_SOURCE_DIR}/system/*)
foreach(file IN LISTS source_files)
    list(APPEND shipped ${file})
    list(APPEND shipped_from ${PROJECT_SOURCE_DIR}/${file})
endforeach()
set(built Ticklark.exe manual.pdf system/tklupdater.exe)
foreach(file IN LISTS TKL_TERMINAL_PACKAGE_FILES)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${TKL_PROGRAM_DIR})
    list(APPEND built ${file})
endforeach()
foreach(file IN LISTS built)
    list(APPEND shipped ${file})
    list(APPEND shipped_from ${TKL_PROGRAM_DIR}/${file})
endforeach()

# The package folder, made again whenever a shipped file changes.
set(package_files ${TKL_PACKAGE_DIR}/Ticklark.ini)
set(copy_commands)
foreach(file from IN ZIP_LISTS shipped shipped_from)
    list(APPEND package_files ${TKL_PACKAGE_DIR}/${file})
    list(APPEND copy_commands COMMAND ${CMAKE_COMMAND} -E copy ${from} ${TKL_PACKAGE_DIR}/${file})
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/Ticklark.ini.in ${installer_generated}/Ticklark.ini @ONLY
               NEWLINE_STYLE CRLF)
add_custom_command(
    OUTPUT ${package_files}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TKL_PACKAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TKL_PACKAGE_DIR}/system ${TKL_PACKAGE_DIR}/sound/default
    ${copy_commands}
    COMMAND ${CMAKE_COMMAND} -E copy ${installer_generated}/Ticklark.ini ${TKL_PACKAGE_DIR}/Ticklark.ini
    DEPENDS ${shipped_from} ${installer_generated}/Ticklark.ini
            Ticklark tklupdater diru_library tkl_program_package_files tkl_manual
    COMMENT "The program folder as installed: ${TKL_PACKAGE_DIR}"
    VERBATIM)

# The uninstaller's part that removes the program files: every shipped file, the aside a
# replaced running program leaves ("<file>.old"), what the programs write there themselves, then
# the folders when nothing else is left in them. Never "setting": the script asks about it.
set(uninstall_lines)
set(folders)
foreach(file IN LISTS shipped ITEMS Ticklark.ini)
    string(REPLACE "/" "\\" windows_file ${file})
    string(APPEND uninstall_lines "Delete \"$INSTDIR\\${windows_file}\"\nDelete \"$INSTDIR\\${windows_file}.old\"\n")
endforeach()
foreach(written IN ITEMS cfiles.dat system\\temp.dat system\\ialweb.dat)
    string(APPEND uninstall_lines "Delete \"$INSTDIR\\${written}\"\n")
endforeach()
string(APPEND uninstall_lines "RMDir /r \"$INSTDIR\\system\\update-staging\"\n"
              "RMDir \"$INSTDIR\\sound\\default\"\nRMDir \"$INSTDIR\\sound\"\nRMDir \"$INSTDIR\\system\"\n")
file(CONFIGURE OUTPUT ${installer_generated}/uninstall_files.nsh CONTENT "${uninstall_lines}")

set(sign_command ${TKL_SIGN_COMMAND})
list(JOIN sign_command " " sign_command)
add_custom_command(
    OUTPUT ${TKL_INSTALLER}
    COMMAND ${TKL_MAKENSIS} -V2 -INPUTCHARSET UTF8
            -DPACKAGE=${TKL_PACKAGE_DIR}
            -DOUTPUT_FILE=${TKL_INSTALLER}
            -DICON=${PROJECT_SOURCE_DIR}/res/icons/ticklark.ico
            -DGENERATED=${installer_generated}
            -DPRODUCT_HEADER=${PROJECT_SOURCE_DIR}/src/common/product.h
            -DVERSION_HEADER=${TKL_GENERATED_DIR}/res/version.h
            "-DSIGN=${sign_command}"
            ${CMAKE_CURRENT_LIST_DIR}/ticklark.nsi
    DEPENDS ${package_files} ${CMAKE_CURRENT_LIST_DIR}/ticklark.nsi
            ${installer_generated}/uninstall_files.nsh
            ${PROJECT_SOURCE_DIR}/src/common/product.h ${TKL_GENERATED_DIR}/res/version.h
    COMMENT "Building and signing the installer ${TKL_INSTALLER}"
    VERBATIM)
add_custom_target(tkl_installer ALL DEPENDS ${TKL_INSTALLER})

# The test build's update set: the package folder as the data server's prims/ serves it, with the
# file list and the signed manifest (tools/update_set). The sample server serves it with --data
# (scripts/run.sh), so an update can be tried end to end. The package's Ticklark.ini stays out:
# the tool never puts the operator settings into a set.
find_program(TKL_PYTHON3 python3 REQUIRED)
set(TKL_UPDATE_SET_DIR ${CMAKE_BINARY_DIR}/update)  # for the tests too
math(EXPR update_version "${PROJECT_VERSION_MAJOR} * 1000 + ${PROJECT_VERSION_MINOR}")
set(update_set_tool ${PROJECT_SOURCE_DIR}/tools/update_set/make_update_set.py)
set(update_set_password)
if(TKL_SIGNING_KEY_PASSWORD_FILE)
    set(update_set_password --password-file ${TKL_SIGNING_KEY_PASSWORD_FILE})
endif()
set(update_set_outputs)
foreach(file IN ITEMS cfiles.dat update_manifest.dat update_manifest.p7s)
    list(APPEND update_set_outputs ${TKL_UPDATE_SET_DIR}/prims/${file})
endforeach()
add_custom_command(
    OUTPUT ${update_set_outputs}
    COMMAND ${TKL_PYTHON3} ${update_set_tool} --version ${update_version}
            --cert ${TKL_SIGNING_CERT} --key ${TKL_SIGNING_KEY} ${update_set_password}
            ${TKL_PACKAGE_DIR} ${TKL_UPDATE_SET_DIR}
    DEPENDS ${package_files} ${update_set_tool} ${TKL_SIGNING_CERT} ${TKL_SIGNING_KEY}
    COMMENT "The update set for the data server: ${TKL_UPDATE_SET_DIR}/prims"
    VERBATIM)
add_custom_target(tkl_update_set ALL DEPENDS ${update_set_outputs})
