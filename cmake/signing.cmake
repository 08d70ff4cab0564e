# Code signing of everything the Windows build ships: the programs, diru.dll and the installer
# carry one Authenticode signature, made right after each is written.
#
# A release names its certificate (PEM, with the chain after the signer's) and key (PEM) through
# the environment when it is configured: TKL_SIGNING_CERT, TKL_SIGNING_KEY and, for a key with a
# password, TKL_SIGNING_KEY_PASSWORD_FILE. Without them the build makes a test certificate of its
# own (in signing/ of the build folder), as CI does. Either way the updater's built-in pin is the
# SHA-256 of the signing certificate, so a test build trusts only its test certificate and a
# release only the release certificate.

set(TKL_SIGNING_CERT "$ENV{TKL_SIGNING_CERT}" CACHE FILEPATH "Code-signing certificate (PEM)")
set(TKL_SIGNING_KEY "$ENV{TKL_SIGNING_KEY}" CACHE FILEPATH "Its private key (PEM)")
set(TKL_SIGNING_KEY_PASSWORD_FILE "$ENV{TKL_SIGNING_KEY_PASSWORD_FILE}" CACHE FILEPATH
    "A file holding the key's password, if it has one")
find_program(TKL_OPENSSL openssl REQUIRED)
find_program(TKL_OSSLSIGNCODE osslsigncode REQUIRED)

if(NOT TKL_SIGNING_CERT OR NOT TKL_SIGNING_KEY)
    set(test_folder ${CMAKE_BINARY_DIR}/signing)
    set(TKL_SIGNING_CERT ${test_folder}/test-signer.pem CACHE FILEPATH "" FORCE)
    set(TKL_SIGNING_KEY ${test_folder}/test-signer.key CACHE FILEPATH "" FORCE)
    if(NOT EXISTS ${TKL_SIGNING_CERT})
        file(MAKE_DIRECTORY ${test_folder})
        execute_process(
            COMMAND ${TKL_OPENSSL} req -x509 -newkey rsa:2048 -nodes -days 3650
                    -subj "/CN=Ticklark Test Signing/O=Ticklark"
                    -addext "extendedKeyUsage=codeSigning"
                    -keyout ${TKL_SIGNING_KEY} -out ${TKL_SIGNING_CERT}
            RESULT_VARIABLE made OUTPUT_QUIET ERROR_QUIET)
        if(NOT made EQUAL 0)
            message(FATAL_ERROR "Could not make the test signing certificate")
        endif()
    endif()
    message(STATUS "Signing with the build's test certificate ${TKL_SIGNING_CERT}")
endif()
foreach(file IN ITEMS ${TKL_SIGNING_CERT} ${TKL_SIGNING_KEY} ${TKL_SIGNING_KEY_PASSWORD_FILE})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "The signing file ${file} does not exist")
    endif()
endforeach()

# The pin: the SHA-256 of the first certificate of the file (the signer's), in DER.
execute_process(
    COMMAND ${TKL_OPENSSL} x509 -in ${TKL_SIGNING_CERT} -noout -fingerprint -sha256
    OUTPUT_VARIABLE fingerprint RESULT_VARIABLE read OUTPUT_STRIP_TRAILING_WHITESPACE)
string(REGEX REPLACE "^.*=" "" fingerprint "${fingerprint}")
string(REPLACE ":" "" fingerprint "${fingerprint}")
string(TOLOWER "${fingerprint}" TKL_SIGNER_PIN)
if(NOT read EQUAL 0 OR NOT TKL_SIGNER_PIN MATCHES "^[0-9a-f]+$")
    message(FATAL_ERROR "Could not read the certificate ${TKL_SIGNING_CERT}")
endif()
string(LENGTH "${TKL_SIGNER_PIN}" pin_length)
if(NOT pin_length EQUAL 64)
    message(FATAL_ERROR "Could not read the certificate ${TKL_SIGNING_CERT}")
endif()

# The pins built into the programs: the signing certificate's, then those of the certificates a
# later release will sign with (TKL_NEXT_SIGNER_PINS, SHA-256 of each certificate's DER), so that
# installed copies accept an update signed by the next certificate before this one expires.
set(TKL_NEXT_SIGNER_PINS "$ENV{TKL_NEXT_SIGNER_PINS}" CACHE STRING
    "SHA-256 digests (64 hex digits each, space-separated) of the next signing certificates")
string(TOLOWER "${TKL_NEXT_SIGNER_PINS}" next_pins)
string(REGEX REPLACE "[ ;,]+" ";" next_pins "${next_pins}")
set(TKL_SIGNER_PINS ${TKL_SIGNER_PIN})
foreach(pin IN LISTS next_pins)
    if(NOT pin MATCHES "^[0-9a-f]+$")
        message(FATAL_ERROR "TKL_NEXT_SIGNER_PINS: ${pin} is not a SHA-256 in hexadecimal")
    endif()
    string(LENGTH "${pin}" pin_length)
    if(NOT pin_length EQUAL 64)
        message(FATAL_ERROR "TKL_NEXT_SIGNER_PINS: ${pin} is not a SHA-256 in hexadecimal")
    endif()
    string(APPEND TKL_SIGNER_PINS " ${pin}")
endforeach()

# The command that signs a file in place, given as its last word.
# The key's password file as the signing scripts take it: "none" for a key without one.
set(TKL_SIGNING_PASSWORD_FILE_OR_NONE none)
if(TKL_SIGNING_KEY_PASSWORD_FILE)
    set(TKL_SIGNING_PASSWORD_FILE_OR_NONE ${TKL_SIGNING_KEY_PASSWORD_FILE})
endif()
set(TKL_SIGN_COMMAND ${PROJECT_SOURCE_DIR}/cmake/sign-file.sh ${TKL_SIGNING_CERT} ${TKL_SIGNING_KEY}
                     ${TKL_SIGNING_PASSWORD_FILE_OR_NONE})

# Signs the target's file each time it is linked.
function(tkl_sign_after_link target)
    add_custom_command(TARGET ${target} POST_BUILD
                       COMMAND ${TKL_SIGN_COMMAND} $<TARGET_FILE:${target}> VERBATIM)
endfunction()
