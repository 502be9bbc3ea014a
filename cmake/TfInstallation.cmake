# Installed layout. core/workspace/ordnerlage.cpp recognises it by bin/ beside
# share/tagesfunke/, so both destinations are fixed here:
#   bin/tagesfunke, bin/tagesfunke-editor
#   share/tagesfunke/System/   installation files and shipped data files (seed the per-user folder)
#   share/tagesfunke/Hilfe/    help and terms documents (the installed files themselves are read)
#   share/applications/, share/icons/hicolor/, share/man/man1/
# System/ and Hilfe/ are installed as the build folder has them (TF_RESOURCE_OUTPUTS: every
# file below resources/System and resources/Hilfe, templates filled in), the demo data files
# from tools/.
install(TARGETS tagesfunke RUNTIME DESTINATION bin)
install(DIRECTORY DESTINATION share/tagesfunke/Hilfe)
foreach(datei ${TF_RESOURCE_OUTPUTS})
  file(RELATIVE_PATH rel ${CMAKE_BINARY_DIR} ${datei})
  get_filename_component(ordner ${rel} DIRECTORY)
  install(FILES ${datei} DESTINATION share/tagesfunke/${ordner})
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/resources/man/tagesfunke.1 DESTINATION share/man/man1)

if(TARGET tagesfunke-editor)
  install(TARGETS tagesfunke-editor RUNTIME DESTINATION bin)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/man/tagesfunke-editor.1 DESTINATION share/man/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/tagesfunke-editor.desktop
          DESTINATION share/applications)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/tagesfunke.svg
          DESTINATION share/icons/hicolor/scalable/apps)
  foreach(groesse 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/resources/icons/tagesfunke-${groesse}.png
            DESTINATION share/icons/hicolor/${groesse}x${groesse}/apps RENAME tagesfunke.png)
  endforeach()
endif()

# Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME tagesfunke)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Editor für Tagesfunke")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Editor für Tagesfunke: Herrnhuter Losungen als eigene Internetausgabe")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Der Editor für Tagesfunke erstellt aus einem Jahrgang der Herrnhuter Losungen eine\n"
       "statische Internetausgabe für die eigene Homepage: eine Seite je Tag, Druckseiten,\n"
       "einen Jahreskalender und eine Seite, die zum heutigen Tag weiterleitet. Das Aussehen\n"
       "wird im Fenster (tagesfunke-editor) mit Vorschau eingestellt; der Befehl tagesfunke\n"
       "erstellt dieselben Seiten auf der Kommandozeile. Enthält Demodaten für 2026 und 2027.")
if(NOT CPACK_DEBIAN_PACKAGE_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Projekt Editor für Tagesfunke <${TF_HERSTELLER_EMAIL}>")
endif()
set(CPACK_PACKAGE_CONTACT "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's dialogs and context menus use Qt's own German texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
# The pages name Arial, Times New Roman and Courier New; these fonts stand in for them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
