# Installed layout. core/workspace/ordnerlage.cpp recognises it by bin/ beside
# share/tagesfunke/, so both destinations are fixed here:
#   bin/tagesfunke, bin/tagesfunke-editor
#   share/tagesfunke/System/   installation files and shipped data files (seed the per-user folder)
#   share/tagesfunke/Hilfe/    help and terms documents (the installed files themselves are read)
#   share/applications/, share/icons/hicolor/, share/man/man1/ (pages compressed)
#   share/metainfo/ID.metainfo.xml  what software centres show (AppStream, TF_APPSTREAM_ID)
#   share/bash-completion/completions/tagesfunke
#   share/doc/tagesfunke/      copyright (machine-readable) and changelog.gz
#   lib/systemd/user/          the winter reminder's timer and service (enabled for every user
#                              by the package's postinst)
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

# Compressed as Debian wants them: gzip -9n keeps no name and no time, so every build gives
# the same bytes.
set(tf_paketordner ${CMAKE_BINARY_DIR}/paket)
set(tf_gepackt)
function(tf_gzip quelle ziel)
  add_custom_command(OUTPUT ${ziel}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${quelle} ${ziel}
    DEPENDS ${quelle} VERBATIM)
  set(tf_gepackt ${tf_gepackt} ${ziel} PARENT_SCOPE)
endfunction()

tf_gzip(${CMAKE_SOURCE_DIR}/resources/man/tagesfunke.1 ${tf_paketordner}/tagesfunke.1.gz)
install(FILES ${tf_paketordner}/tagesfunke.1.gz DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/resources/completion/tagesfunke
        DESTINATION share/bash-completion/completions)

# The winter reminder runs outside the window, also without a desktop session: a systemd user
# timer (daily and shortly after login, caught up after a day the computer was off).
install(FILES ${CMAKE_SOURCE_DIR}/resources/systemd/tagesfunke-erinnerung.timer
              ${CMAKE_SOURCE_DIR}/resources/systemd/tagesfunke-erinnerung.service
        DESTINATION lib/systemd/user)

if(TARGET tagesfunke-editor)
  install(TARGETS tagesfunke-editor RUNTIME DESTINATION bin)
  tf_gzip(${CMAKE_SOURCE_DIR}/resources/man/tagesfunke-editor.1
          ${tf_paketordner}/tagesfunke-editor.1.gz)
  install(FILES ${tf_paketordner}/tagesfunke-editor.1.gz DESTINATION share/man/man1)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/tagesfunke-editor.desktop
          DESTINATION share/applications)
  configure_file(${CMAKE_SOURCE_DIR}/resources/tagesfunke-editor.metainfo.xml.in ${TF_METAINFO}
                 @ONLY)
  install(FILES ${TF_METAINFO} DESTINATION share/metainfo)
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
# Lines of the long description stay below 80 columns (Debian policy).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Der Editor für Tagesfunke erstellt aus einem Jahrgang der Herrnhuter\n"
       "Losungen eine statische Internetausgabe für die eigene Homepage: eine Seite\n"
       "je Tag, Druckseiten, einen Jahreskalender und eine Seite, die zum heutigen\n"
       "Tag weiterleitet. Das Aussehen wird im Fenster (tagesfunke-editor) mit\n"
       "Vorschau eingestellt; der Befehl tagesfunke erstellt dieselben Seiten auf\n"
       "der Kommandozeile. Enthält Demodaten für 2026 und 2027.")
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
# postinst enables the reminder's user timer for every user, postrm takes it back (both through
# deb-systemd-helper, which works in a chroot too and respects the administrator's choice).
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/resources/debian/postinst
                                       ${CMAKE_SOURCE_DIR}/resources/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# The package's documentation: copyright in machine-readable form, the changelog of this
# version (a native package: changelog.gz).
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/copyright.in ${tf_paketordner}/copyright
               @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/resources/debian/changelog.in ${tf_paketordner}/changelog
               @ONLY)
tf_gzip(${tf_paketordner}/changelog ${tf_paketordner}/changelog.gz)
install(FILES ${tf_paketordner}/copyright ${tf_paketordner}/changelog.gz
        DESTINATION share/doc/tagesfunke)
add_custom_target(tf_paketdateien ALL DEPENDS ${tf_gepackt})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
