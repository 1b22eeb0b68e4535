# Renders one scdoc source into a manual page: cmake -DSCDOC=... -DSOURCE=... -DPAGE=... -P RenderManual.cmake
# (scdoc reads standard input and writes standard output, which a build rule cannot redirect portably).
execute_process(COMMAND ${SCDOC} INPUT_FILE ${SOURCE} OUTPUT_FILE ${PAGE}.part RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${PAGE}.part)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
file(RENAME ${PAGE}.part ${PAGE})
