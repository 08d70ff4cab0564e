# Delay-import libraries: a DLL linked through one is loaded at the first call into it, not when
# the program starts. Ticklark starts many times a day and runs for weeks; the DLLs only a dialog,
# a download through the system or a sound needs (and the libraries they pull in, such as the
# printing system behind the file dialogs) then take no memory until that moment.
#
# mingw's linker has no /DELAYLOAD: dlltool makes the library from a list of the DLL's functions,
# read from the toolchain's ordinary import library. A missing DLL or function is an exception at
# the call, so only Windows's own DLLs are imported this way.

# tkl_delay_import(<name>): defines the link target `delay_<name>` for <name>.dll.
function(tkl_delay_import name)
    set(import_library "${CMAKE_FIND_ROOT_PATH}/lib/lib${name}.a")
    set(delay_library "${CMAKE_BINARY_DIR}/delay-import/lib${name}_delay.a")
    add_custom_command(
        OUTPUT "${delay_library}"
        COMMAND "${CMAKE_SOURCE_DIR}/cmake/make-delay-import.sh" "${CMAKE_NM}" "${CMAKE_DLLTOOL}"
                "${import_library}" "${name}.dll" "${delay_library}"
        DEPENDS "${import_library}" "${CMAKE_SOURCE_DIR}/cmake/make-delay-import.sh"
        COMMENT "Delay-import library for ${name}.dll"
        VERBATIM)
    add_custom_target(delay_${name}_library DEPENDS "${delay_library}")
    add_library(delay_${name} STATIC IMPORTED GLOBAL)
    set_target_properties(delay_${name} PROPERTIES IMPORTED_LOCATION "${delay_library}")
    # The loader the delay-import thunks call (mingw's __delayLoadHelper2).
    set_property(TARGET delay_${name} PROPERTY INTERFACE_LINK_LIBRARIES delayimp)
    add_dependencies(delay_${name} delay_${name}_library)
endfunction()
