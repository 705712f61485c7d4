# Runs "tav -C=./TAV" in DIR and fails the build unless the configuration
# compiled without a dropped block (tav ends with code 7, "TAV successful
# configured."). The name says the directory: a plain -C would take the
# builder's own configuration (~/.config/tav) first.
execute_process(COMMAND ${TAV} -C=./TAV WORKING_DIRECTORY ${DIR}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(FIND "${output}" "error ocurred near line" dropped)
if(NOT result EQUAL 7 OR NOT dropped EQUAL -1)
  message(FATAL_ERROR "tav -C in ${DIR} ended with ${result}:\n${output}${errors}")
endif()
