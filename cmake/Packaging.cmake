# The Debian package: cpack -G DEB in the build folder, after building.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kronalt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "chronometer for timing sports runs with split times and a light barrier")
set(CPACK_PACKAGE_DESCRIPTION [[
Kronalt times sports runs one after another: enter the start number or name,
start the run by hand or through a light barrier on a serial port, take split
times, stop and reset. Every command writes a line into a time protocol that
survives crashes; an interrupted run can be resumed. The user interface and
the manual are in German.]])
set(KRONALT_MAINTAINER "Kronalt developers <kronalt@example.org>" CACHE STRING
  "Maintainer named in the Debian package")
set(CPACK_PACKAGE_CONTACT "${KRONALT_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KRONALT_HOMEPAGE}")
# The shared libraries come from dpkg-shlibdeps; what the program loads or runs
# without linking it is named here: Qt's platform plugins (no window without them),
# Qt's SQLite driver (race files), the fonts the display and the protocol are laid
# out for, and the C library's translations, which give the system's error texts in
# German.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The broker's client library and the secret store's are named as well, although
# dpkg-shlibdeps finds them: the publication must not go missing when they are later
# loaded at first use instead of linked.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, libqt6sql6-sqlite, qt6-translations-l10n, fonts-liberation, fonts-liberation2, libc-l10n, libqt6httpserver6, libqt6websockets6, libqrencode4, libmosquitto1, libsecret-1-0")
# Exported documents and links are opened in the desktop's default application. The
# error texts reach the translations through a German locale; without one the
# program's own German table stands in.
# The tones play through a PulseAudio server (PipeWire's stands in for it); Qt
# Multimedia itself comes with the shared libraries' dependencies, its back-ends
# are in the same package (libqt6multimedia6).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "xdg-utils, locales | locales-all, pulseaudio | pipewire-pulse")
include(CPack)
