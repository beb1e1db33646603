# Run by the distribution target (cmake -P) with SOURCE_DIR, MODELS_DIR,
# PROGRAM, SETUP_PROGRAM and DIST_DIR set: what the setup program installs
# from. The setup program and README.TXT at the root, the main program's
# files in PROG (its help pages in PROG/hlp), the sample models in DATA.
set(PROGRAM_DIR ${DIST_DIR}/PROG)
set(DATA_DIR ${DIST_DIR}/DATA)
set(DATA_SWITCH "C:\\PN\\DATA")
include(${CMAKE_CURRENT_LIST_DIR}/assemble_program_directory.cmake)
file(COPY ${SETUP_PROGRAM} ${SOURCE_DIR}/data/README.TXT DESTINATION ${DIST_DIR})
