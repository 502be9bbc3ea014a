# Writes one add_test per function of a QtTest executable (cmake -P, after the build).
# In: EXE, PREFIX, LABELS, OUT.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${EXE} -functions
                OUTPUT_VARIABLE ausgabe RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} -functions failed: ${rc}")
endif()
string(REPLACE "\n" ";" zeilen "${ausgabe}")
string(SUBSTRING "${PREFIX}" 0 1 erster)
string(TOUPPER "${erster}" erster)
string(SUBSTRING "${PREFIX}" 1 -1 rest)
set(PREFIX "${erster}${rest}")
set(inhalt "")
foreach(zeile ${zeilen})
  if(zeile MATCHES "^([A-Za-z_][A-Za-z0-9_]*)\\(\\)$")
    set(f ${CMAKE_MATCH_1})
    string(APPEND inhalt "add_test(\"${PREFIX}.${f}\" \"${EXE}\" \"${f}\")\n"
      "set_tests_properties(\"${PREFIX}.${f}\" PROPERTIES LABELS \"${LABELS}\" "
      "ENVIRONMENT \"QT_QPA_PLATFORM=offscreen\")\n")
  endif()
endforeach()
file(WRITE ${OUT} "${inhalt}")
