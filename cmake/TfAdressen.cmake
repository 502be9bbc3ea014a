# Host names and mail addresses printed in the calendar and in the terms of use. The publisher
# and the Brüder-Unität are fixed facts; the maker's host and the two mail addresses belong to
# whoever distributes the program: override them with -DTF_HERSTELLER_HOST=... and so on.
# Each value becomes the cache variable <name>; TF_ADRESS_STANDARD_<name> keeps its default.
set(TF_ADRESS_VARIABLEN)
macro(tf_adresse name standard beschreibung)
  set(TF_ADRESS_STANDARD_${name} "${standard}")
  set(${name} "${standard}" CACHE STRING "${beschreibung}")
  list(APPEND TF_ADRESS_VARIABLEN ${name})
endmacro()
tf_adresse(TF_HERAUSGEBER_EMAIL "losungen@herausgeber.example" "Mail address of the publisher")
tf_adresse(TF_HERSTELLER_EMAIL "tagesfunke@kolvander.example" "Mail address of the maker")
tf_adresse(TF_HERAUSGEBER_HOST "www.losungen.de" "Web host of the watchword publisher")
tf_adresse(TF_UNITAET_HOST "www.ebu.de" "Web host of the Brüder-Unität")
tf_adresse(TF_HERSTELLER_HOST "www.kolvander.example" "Web host of the program's maker")

# They end up in C++ string literals, pages and RTF text: plain host and mail syntax only.
set(tf_host_muster "[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?")
foreach(name ${TF_ADRESS_VARIABLEN})
  if(name MATCHES "_EMAIL$")
    set(muster "^[A-Za-z0-9._%+-]+@${tf_host_muster}$")
  else()
    set(muster "^${tf_host_muster}$")
  endif()
  if(NOT "${${name}}" MATCHES "${muster}")
    message(FATAL_ERROR "${name} is not a plain host name or mail address: '${${name}}'")
  endif()
endforeach()

configure_file(${CMAKE_SOURCE_DIR}/core/generator/adressen_werte.h.in
               ${CMAKE_BINARY_DIR}/generated/core/generator/adressen_werte.h @ONLY)

# The editor's AppStream id (software centres): the maker's host reversed, "www." dropped, as
# the format wants it; the metainfo file is named after it (TF_METAINFO, written by
# TfInstallation.cmake).
string(REGEX REPLACE "^www\\." "" tf_host "${TF_HERSTELLER_HOST}")
string(REPLACE "." ";" tf_host_teile "${tf_host}")
list(REVERSE tf_host_teile)
list(JOIN tf_host_teile "." tf_host_rdns)
set(TF_APPSTREAM_ID "${tf_host_rdns}.Tagesfunke")
set(TF_METAINFO ${CMAKE_BINARY_DIR}/paket/${TF_APPSTREAM_ID}.metainfo.xml)
