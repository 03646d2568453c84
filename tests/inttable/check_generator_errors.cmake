# Runs the rule generator on a data file of bad rows: it must fail, write nothing, and name the
# file, the line and the fault of each bad row.
set(out ${WORK}/bad_rules_out.cpp)
file(REMOVE ${out})
execute_process(COMMAND ${GENERATOR} ${DATA} ${out} BuildBadRules 1
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the generator accepted bad rows")
endif()
if(EXISTS ${out})
  message(FATAL_ERROR "the generator wrote ${out} from bad rows")
endif()
foreach(expected
    "bad_rules.txt:3: error: rule 2, antiderivative: a product as a numerator needs parentheses"
    "bad_rules.txt:4: error: rule 3, integrand: unknown name at \"foo\""
    "bad_rules.txt:5: error: rule 4, antiderivative: expected ',' between a value and its condition"
    "bad_rules.txt:6: error: rule 1 is given again (first at line 2)"
    "bad_rules.txt:7: error: rule number \"150\" is not one of 1 to 100"
    "bad_rules.txt:8: error: rule 6, antiderivative: a signed term needs parentheses"
    "bad_rules.txt:9: error: expected \"number | integrand | antiderivative\"")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${err}")
  endif()
endforeach()
