# The digests tool, built by the host compiler (the Windows build cross-compiles, and the tool
# runs during the build) from the program's own digest routines, and the rule that runs it.

find_program(TKL_HOST_CXX NAMES c++ g++ REQUIRED)
set(TKL_ADVISER_DIGESTS_TOOL ${CMAKE_BINARY_DIR}/tools/adviser_digests)
set(tool_sources
    ${CMAKE_CURRENT_LIST_DIR}/adviser_digests.cpp
    ${PROJECT_SOURCE_DIR}/src/common/sha256.cpp
    ${PROJECT_SOURCE_DIR}/src/mt4/adviser_digest.cpp)
add_custom_command(
    OUTPUT ${TKL_ADVISER_DIGESTS_TOOL}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tools
    COMMAND ${TKL_HOST_CXX} -std=c++20 -O2 -Wall -Wextra -I${PROJECT_SOURCE_DIR}/src
            ${tool_sources} -o ${TKL_ADVISER_DIGESTS_TOOL}
    DEPENDS ${tool_sources}
            ${PROJECT_SOURCE_DIR}/src/common/os.h
            ${PROJECT_SOURCE_DIR}/src/common/sha256.h
            ${PROJECT_SOURCE_DIR}/src/mt4/adviser_digest.h
            ${PROJECT_SOURCE_DIR}/src/mt4/shipped_digests.h
            ${PROJECT_SOURCE_DIR}/src/mt4/terminal_layout.h
    COMMENT "Building the host tool adviser_digests"
    VERBATIM)
add_custom_target(adviser_digests_tool DEPENDS ${TKL_ADVISER_DIGESTS_TOOL})

# tkl_shipped_digests(OUTPUT <file.cpp> FOLDER <package folder> DEPENDS <files or targets>...
#                     [ABSENT <files>...])
# generates the definition of mt4::ShippedDigestsOfBuild() for the package in FOLDER, again
# whenever one of DEPENDS changes. The ABSENT files are removed first: files the package lacks,
# left there by an earlier build.
function(tkl_shipped_digests)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT;FOLDER" "DEPENDS;ABSENT")
    set(remove_absent)
    if(arg_ABSENT)
        set(remove_absent COMMAND ${CMAKE_COMMAND} -E rm -f ${arg_ABSENT})
    endif()
    add_custom_command(
        OUTPUT ${arg_OUTPUT}
        ${remove_absent}
        COMMAND ${TKL_ADVISER_DIGESTS_TOOL} ${arg_OUTPUT} ${arg_FOLDER}
        DEPENDS ${TKL_ADVISER_DIGESTS_TOOL} adviser_digests_tool ${arg_DEPENDS}
        COMMENT "Digests of the package in ${arg_FOLDER}"
        VERBATIM)
endfunction()
