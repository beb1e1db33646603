# Run by the program_directory target (cmake -P) with SOURCE_DIR, MODELS_DIR,
# PROGRAM and RUN_DIR set.
file(MAKE_DIRECTORY ${RUN_DIR} ${RUN_DIR}/hlp ${RUN_DIR}/DATA)
file(COPY ${PROGRAM} DESTINATION ${RUN_DIR})
file(COPY ${SOURCE_DIR}/data/PNL.men DESTINATION ${RUN_DIR})
# The configuration as the setup program writes it, with the sample models as
# the data directory (relative, so the directory can be moved or copied).
file(WRITE ${RUN_DIR}/pn.cfg "/C\r\n/D=DATA\r\n/PF=LPT1\r\n")
if(EXISTS ${SOURCE_DIR}/data/hlp)
  file(GLOB help_files ${SOURCE_DIR}/data/hlp/*)
  if(help_files)
    file(COPY ${help_files} DESTINATION ${RUN_DIR}/hlp)
  endif()
endif()
file(GLOB models ${MODELS_DIR}/*.PNM)
if(models)
  file(COPY ${models} DESTINATION ${RUN_DIR}/DATA)
endif()
