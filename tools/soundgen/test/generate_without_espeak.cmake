# Generates with a speech engine that does not exist: must warn once, still write every
# file, and pass the check.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GENERATOR} --out ${OUT} --espeak ${OUT}/no-such-espeak-ng
  RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "generator failed without espeak-ng: ${rc}\n${err}")
endif()
string(REGEX MATCHALL "warning" warnings "${err}")
list(LENGTH warnings count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "want exactly one warning, got ${count}:\n${err}")
endif()
execute_process(COMMAND ${GENERATOR} --check ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "check failed on the synthesised set")
endif()
