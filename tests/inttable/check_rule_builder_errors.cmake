# Runs the generator of rules 701 to 1355 on a data file of bad rows: it must fail, write nothing,
# and name the file, the line and the fault of each bad row.
set(out ${WORK}/bad_rules_701_1355_out.cpp)
file(REMOVE ${out})
execute_process(COMMAND ${GENERATOR} BuildBadRules 701 800 ${DATA} ${out}
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the generator accepted bad rows")
endif()
if(EXISTS ${out})
  message(FATAL_ERROR "the generator wrote ${out} from bad rows")
endif()
foreach(expected
    "bad_rules_701_1355.txt:2: column 6: unknown name at 'foo'"
    "bad_rules_701_1355.txt:3: column 26: expected ';' at ','"
    "bad_rules_701_1355.txt:5: rule number given twice"
    "bad_rules_701_1355.txt:6: rule number outside the block"
    "bad_rules_701_1355.txt:7: column 8: the left side must be one integrand ending with dx at '='"
    "bad_rules_701_1355.txt:8: column 17: expected an operand at '+'"
    "bad_rules_701_1355.txt:9: expected 'number:'"
    "bad_rules_701_1355.txt:10: column 16: powers do not chain at '^'"
    "bad_rules_701_1355.txt:11: column 6: unknown pattern letter at 'y'"
    "bad_rules_701_1355.txt:12: column 15: unexpected text after the right side at '='")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing \"${expected}\" in:\n${err}")
  endif()
endforeach()
