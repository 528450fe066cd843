# The Debian package: the program and tolva-db with the manual in /usr/lib/tolva, a link
# to each in /usr/bin, the menu entry and its icon. Installed, the program's folder is not
# the user's to write, so each user's club lives in ~/.local/share/tolva (TOLVA_HOME wins).
#   cmake -S . -B build/package -DCMAKE_BUILD_TYPE=Release -DTOLVA_TESTS=OFF -DTOLVA_BENCH=OFF
#   cmake --build build/package && (cd build/package && cpack -G DEB)
include(GNUInstallDirs)
set(TOLVA_LIBEXEC lib/tolva)
install(TARGETS tolva tolva-db RUNTIME DESTINATION ${TOLVA_LIBEXEC})
install(FILES ${CMAKE_SOURCE_DIR}/app/readme.htm DESTINATION ${TOLVA_LIBEXEC})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/app/manual/ DESTINATION ${TOLVA_LIBEXEC}/manual)
foreach(program tolva tolva-db)
  install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(CREATE_LINK ../${TOLVA_LIBEXEC}/${program} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/${program}\" SYMBOLIC)")
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tolva.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tolva.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolva)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "tolva <tolva@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "健身房前台和后台管理程序")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own Chinese texts (file chooser, print set-up) and the CJK fonts of screen and paper.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-noto-cjk, qt6-qpa-plugins")
include(CPack)
