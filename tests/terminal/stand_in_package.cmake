# The stand-in package: a program whose package holds compiled experts, so that tests see the
# states of a correct installation. Gives
#   TKL_STAND_IN_PACKAGE_DIR  the package as a program folder holds it: the real diru.dll and
#                             MQL4 sources, and labelled stand-ins for the compiled experts,
#                             which only MetaEditor makes
#   TKL_STAND_IN_PROGRAM      TicklarkStandIns.exe: Ticklark with this package's digests
#   tkl_stand_in_package      linked into a program or test: builds in this package's digests
#                             and gives "stand_in_package.h" with both paths for Wine
set(TKL_STAND_IN_PACKAGE_DIR ${CMAKE_BINARY_DIR}/tests/terminal_stand_ins)
set(stand_in_files)
foreach(name IN LISTS TKL_COMPILED_ADVISERS)
    set(file ${TKL_STAND_IN_PACKAGE_DIR}/${name})
    add_custom_command(OUTPUT ${file}
        COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DOUTPUT=${file}
                -P ${CMAKE_CURRENT_SOURCE_DIR}/make_stand_in.cmake
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/make_stand_in.cmake
        VERBATIM)
    list(APPEND stand_in_files ${file})
endforeach()
foreach(source IN LISTS TKL_DIRU_LIBRARY TKL_ADVISER_SOURCES)
    cmake_path(GET source FILENAME name)
    add_custom_command(OUTPUT ${TKL_STAND_IN_PACKAGE_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${TKL_STAND_IN_PACKAGE_DIR}/${name}
        DEPENDS ${source}
        VERBATIM)
    list(APPEND stand_in_files ${TKL_STAND_IN_PACKAGE_DIR}/${name})
endforeach()

set(stand_in_digests ${CMAKE_CURRENT_BINARY_DIR}/shipped_digests_stand_ins.cpp)
tkl_shipped_digests(OUTPUT ${stand_in_digests} FOLDER ${TKL_STAND_IN_PACKAGE_DIR}
                    DEPENDS ${stand_in_files} diru_library)
add_custom_target(tkl_stand_in_package_files DEPENDS ${stand_in_files} ${stand_in_digests})

# For the tests' C++: the folder and the program, as Windows paths (Wine shows the host's root as Z:).
set(TKL_STAND_IN_PROGRAM ${CMAKE_BINARY_DIR}/tests/TicklarkStandIns.exe)
string(REPLACE "/" "\\\\" folder "Z:${TKL_STAND_IN_PACKAGE_DIR}/")
string(REPLACE "/" "\\\\" program "Z:${TKL_STAND_IN_PROGRAM}")
configure_file(stand_in_package.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/stand_in_package.h @ONLY)

add_library(tkl_stand_in_package INTERFACE)
target_sources(tkl_stand_in_package INTERFACE ${stand_in_digests})
target_include_directories(tkl_stand_in_package INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/generated)
add_dependencies(tkl_stand_in_package tkl_stand_in_package_files)

# Ticklark as built, with the stand-in package's digests instead of the program's: its sources,
# folders, options and libraries, taken from the Ticklark target.
add_executable(TicklarkStandIns WIN32)
foreach(property SOURCES INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_OPTIONS
                 LINK_LIBRARIES)
    get_target_property(value Ticklark ${property})
    if(value)
        list(TRANSFORM value REPLACE "^tkl_program_package$" "tkl_stand_in_package")
        set_property(TARGET TicklarkStandIns PROPERTY ${property} ${value})
    endif()
endforeach()
set_target_properties(TicklarkStandIns PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
