# Writes the bash completion of a program from its --help: every option the
# help lists is offered, and an option's value completes as its placeholder
# names it (DIR a folder, PDF a PDF file, FILE any file; others not at all).
#   cmake -DPROGRAM=... -DTEMPLATE=... -DOUTPUT=... -P MakeBashCompletion.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${status})")
endif()

# Option lines: "  -o, --csv FILE   text" or "      --open   text". The help
# holds brackets, which CMake lists do not survive, so only matches are listed.
string(REGEX MATCHALL "\n  (-[A-Za-z0-9], |    )--[a-z][a-z0-9-]*([ =][A-Z][A-Z_]*)?" entries "\n${help}")
if(NOT entries)
  message(FATAL_ERROR "${PROGRAM} --help lists no options")
endif()

set(options "")
set(placeholders "")
foreach(entry IN LISTS entries)
  string(REGEX MATCH "^\n  (-[A-Za-z0-9])?(, |    )(--[a-z][a-z0-9-]*)[ =]?([A-Z_]*)$" _ "${entry}")
  set(names ${CMAKE_MATCH_1} ${CMAKE_MATCH_3})
  list(APPEND options ${names})
  if(CMAKE_MATCH_4)
    set(placeholder ${CMAKE_MATCH_4})
    list(APPEND placeholders ${placeholder})
    list(APPEND takes_${placeholder} ${names})
  endif()
endforeach()
list(REMOVE_DUPLICATES placeholders)

set(completion_of_DIR "_filedir -d")
set(completion_of_PDF "_filedir pdf")
set(completion_of_FILE "_filedir")
set(value_arms "")
foreach(placeholder IN LISTS placeholders)
  list(JOIN takes_${placeholder} "|" pattern)
  if(DEFINED completion_of_${placeholder})
    string(APPEND value_arms "    ${pattern})\n      ${completion_of_${placeholder}}\n      return\n      ;;\n")
  else()
    string(APPEND value_arms "    ${pattern})\n      return\n      ;;\n")
  endif()
endforeach()
list(JOIN options " " options)

file(READ ${TEMPLATE} completion)
string(CONFIGURE "${completion}" completion @ONLY)
file(WRITE ${OUTPUT} "${completion}")
