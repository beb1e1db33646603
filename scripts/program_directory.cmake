# A ready program directory for pnmain in the build tree (run/): the program,
# pn.cfg, PNL.men, hlp/ and the sample models in DATA/. scripts/run.sh starts
# the program there; the terminal tests copy it.
add_custom_target(program_directory ALL
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
    -DMODELS_DIR=${PROJECT_BINARY_DIR}/models
    -DPROGRAM=$<TARGET_FILE:pnmain>
    -DRUN_DIR=${PROJECT_BINARY_DIR}/run
    -P ${PROJECT_SOURCE_DIR}/scripts/assemble_program_directory.cmake
  DEPENDS pnmain
  COMMENT "Assembling the program directory run/"
  VERBATIM)
if(TARGET sample_models)
  add_dependencies(program_directory sample_models)
endif()

# The distribution (dist/) that the setup program installs from.
if(TARGET setup)
  add_custom_target(distribution ALL
    COMMAND ${CMAKE_COMMAND}
      -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
      -DMODELS_DIR=${PROJECT_BINARY_DIR}/models
      -DPROGRAM=$<TARGET_FILE:pnmain>
      -DSETUP_PROGRAM=$<TARGET_FILE:setup>
      -DDIST_DIR=${PROJECT_BINARY_DIR}/dist
      -P ${PROJECT_SOURCE_DIR}/scripts/assemble_distribution.cmake
    DEPENDS pnmain setup
    COMMENT "Assembling the distribution dist/"
    VERBATIM)
  if(TARGET sample_models)
    add_dependencies(distribution sample_models)
  endif()
endif()
