# cmake -D QUELLE=... -D ZIEL=... -D ERSETZUNGEN="alt=>neu|alt=>neu" -P TfHilfeKopieren.cmake
# Copies a help document, putting the configured host names and mail addresses in place of the
# default ones it is written with.
file(READ "${QUELLE}" text)
string(REPLACE "|" ";" paare "${ERSETZUNGEN}")
foreach(paar IN LISTS paare)
  string(FIND "${paar}" "=>" trenner)
  string(SUBSTRING "${paar}" 0 ${trenner} alt)
  math(EXPR rest "${trenner} + 2")
  string(SUBSTRING "${paar}" ${rest} -1 neu)
  string(REPLACE "${alt}" "${neu}" text "${text}")
endforeach()
file(WRITE "${ZIEL}.tf-neu" "${text}")
file(RENAME "${ZIEL}.tf-neu" "${ZIEL}")
