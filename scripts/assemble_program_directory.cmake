# Lays out the main program's files (cmake -P, or included by
# assemble_distribution.cmake). Set: SOURCE_DIR, MODELS_DIR, PROGRAM and
# either RUN_DIR (a ready program directory: the models in RUN_DIR/DATA) or
# PROGRAM_DIR, DATA_DIR and DATA_SWITCH (the data directory pn.cfg names).
if(NOT DEFINED PROGRAM_DIR)
  set(PROGRAM_DIR ${RUN_DIR})
  set(DATA_DIR ${RUN_DIR}/DATA)
  # Relative, so the directory can be moved or copied.
  set(DATA_SWITCH DATA)
endif()
file(MAKE_DIRECTORY ${PROGRAM_DIR} ${PROGRAM_DIR}/hlp ${DATA_DIR})
file(COPY ${PROGRAM} DESTINATION ${PROGRAM_DIR})
file(COPY ${SOURCE_DIR}/data/PNL.men DESTINATION ${PROGRAM_DIR})
# The configuration as the setup program writes it.
file(WRITE ${PROGRAM_DIR}/pn.cfg "/C\r\n/D=${DATA_SWITCH}\r\n/PF=LPT1\r\n")
if(EXISTS ${SOURCE_DIR}/data/hlp)
  file(GLOB help_files ${SOURCE_DIR}/data/hlp/*)
  if(help_files)
    file(COPY ${help_files} DESTINATION ${PROGRAM_DIR}/hlp)
  endif()
endif()
file(GLOB models ${MODELS_DIR}/*.PNM)
if(models)
  file(COPY ${models} DESTINATION ${DATA_DIR})
endif()
