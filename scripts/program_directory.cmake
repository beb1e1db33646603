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
