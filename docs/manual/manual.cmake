# The user manual: docs/manual/manual.md with its style sheet and pictures, made into
# ${TKL_PROGRAM_DIR}/manual.pdf by WeasyPrint in the Windows build (the gadget's menu
# "ヘルプ(H)" opens it from the program folder), and the test of the PDF.
if(NOT WIN32)
    return()
endif()

find_program(TKL_WEASYPRINT weasyprint)
if(NOT TKL_WEASYPRINT)
    message(FATAL_ERROR
        "weasyprint not found: the Windows build makes the user manual (manual.pdf) with it. "
        "Install the Debian package \"weasyprint\" (scripts/install-deps.sh does).")
endif()
find_program(TKL_PYTHON3 python3 REQUIRED)

set(TKL_MANUAL_SOURCE ${CMAKE_CURRENT_LIST_DIR})
set(TKL_MANUAL_PDF ${TKL_PROGRAM_DIR}/manual.pdf)
file(GLOB TKL_MANUAL_IMAGES CONFIGURE_DEPENDS ${TKL_MANUAL_SOURCE}/images/*.png)
add_custom_command(
    OUTPUT ${TKL_MANUAL_PDF}
    COMMAND ${TKL_PYTHON3} ${TKL_MANUAL_SOURCE}/build_manual.py
            --source ${TKL_MANUAL_SOURCE}
            --html ${CMAKE_BINARY_DIR}/manual/manual.html
            --pdf ${TKL_MANUAL_PDF}
            --weasyprint ${TKL_WEASYPRINT}
    DEPENDS ${TKL_MANUAL_SOURCE}/build_manual.py
            ${TKL_MANUAL_SOURCE}/manual.md
            ${TKL_MANUAL_SOURCE}/manual.css
            ${TKL_MANUAL_IMAGES}
    COMMENT "Building the user manual manual.pdf"
    VERBATIM)
add_custom_target(tkl_manual ALL DEPENDS ${TKL_MANUAL_PDF})

# Chapters, embedded fonts and the screen texts against the programs' own (no Wine needed).
add_test(NAME manual_pdf
         COMMAND ${TKL_PYTHON3} ${TKL_MANUAL_SOURCE}/check_manual.py
                 --pdf ${TKL_MANUAL_PDF} --source ${TKL_MANUAL_SOURCE} --root ${PROJECT_SOURCE_DIR})
set_tests_properties(manual_pdf PROPERTIES LABELS win)
