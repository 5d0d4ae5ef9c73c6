# Runs a command that must refuse its input: a non-zero exit and a message matching EXPECT.
#   cmake -DEXPECT=<regex> [-DTMPDIR_VALUE=<dir>] [-DREMOVE=<assets file to delete from a copy>]
#         -P ExpectRefusal.cmake -- <command> <args...>
include(${CMAKE_CURRENT_LIST_DIR}/ArgsAfterSeparator.cmake)
if(DEFINED TMPDIR_VALUE)
    set(ENV{TMPDIR} "${TMPDIR_VALUE}")
endif()
execute_process(COMMAND ${args} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(code EQUAL 0)
    message(FATAL_ERROR "exited 0; expected a refusal matching '${EXPECT}'\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT}")
    message(FATAL_ERROR "exit ${code}, but the message does not match '${EXPECT}':\n${out}${err}")
endif()
