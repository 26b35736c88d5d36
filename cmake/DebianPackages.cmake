# The Debian packages, made by cpack from the install components:
# quizdoor (COMPONENT door: the programs, their manual pages, the sample
# quiz and the launchers' examples) and libdoorkit-dev (COMPONENT kit: the
# static libraries, headers, CMake package and pkg-config files).
# scripts/make-packages.sh configures the build they come from.
include(GNUInstallDirs)
include(${CMAKE_SOURCE_DIR}/cmake/DoorCopyright.cmake)

# Debian's changelog, which every package carries: changelog.gz, as a
# native package's (the project packages its own source, with no Debian
# revision to its version), compressed as Debian wants it (-9 for size, -n so that the file does not change with the
# time it was made). It is the packages' own and is installed only when a
# component is installed by name, as cpack does; never by a plain install.
# The date is the configure run's, or SOURCE_DATE_EPOCH's where that is set
# for a reproducible build.
string(TIMESTAMP DOOR_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
# A new version in the header configures again, so that an existing
# package build names it.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/include/doorkit/version.h)
foreach(component_and_package door:quizdoor kit:libdoorkit-dev)
  string(REPLACE ":" ";" component_and_package ${component_and_package})
  list(GET component_and_package 0 component)
  list(GET component_and_package 1 DOOR_PACKAGE_NAME)
  set(changelog_dir ${CMAKE_BINARY_DIR}/debian/${DOOR_PACKAGE_NAME})
  configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/changelog.in ${changelog_dir}/changelog @ONLY)
  execute_process(COMMAND gzip -9n -c changelog WORKING_DIRECTORY ${changelog_dir}
    OUTPUT_FILE ${changelog_dir}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${changelog_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${DOOR_PACKAGE_NAME}
    COMPONENT ${component} EXCLUDE_FROM_ALL)
endforeach()

find_program(DPKG_PROGRAM dpkg)
if(DPKG_PROGRAM)
  execute_process(COMMAND ${DPKG_PROGRAM} --print-architecture
    OUTPUT_VARIABLE DOOR_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${DOOR_PACKAGE_ARCHITECTURE})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quizdoor)
set(CPACK_PACKAGE_VERSION ${DOORKIT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DOOR_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DOOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL door kit)
set(CPACK_COMPONENTS_GROUPING IGNORE)
# <name>_<version>_<architecture>.deb, as Debian names its packages.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The programs without their symbols: a package is for running them.
set(CPACK_STRIP_FILES ON)
# The kit's archives without the link-time optimiser's bytecode, and no
# compiler's notes in them or the programs.
set(CPACK_DOOR_STRIP_PROGRAM ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/debian/strip-package.cmake)
# Every file and directory root's (cpack writes them so), 0644 or 0755
# (make-packages.sh builds them under umask 022), the control files too.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_DOOR_PACKAGE_NAME quizdoor)
set(CPACK_DEBIAN_DOOR_PACKAGE_SECTION misc)
# The shared libraries the programs load, as dpkg-shlibdeps names their
# packages.
set(CPACK_DEBIAN_DOOR_PACKAGE_SHLIBDEPS ON)
set(CPACK_COMPONENT_DOOR_DESCRIPTION "quiz door for Remote Access 2.x and compatible BBS hosts
A door the bulletin-board system starts for one caller on one node: it
reads the host's files, talks to the caller over the line the BBS holds
open (a serial device, a socket or a pty, raw or telnet), mirrors the
session on the sysop's screen, charges the caller's time and writes
EXITINFO.BBS back. Its own job is a quiz of up to ten questions; callers
who score below a threshold are recorded in a result file.
.
doormon watches a node's door from another terminal; rafile builds and
reads the host's binary files. A sample quiz, node templates and examples
for running the door from systemd or inetd with no BBS are included.")

set(CPACK_DEBIAN_KIT_PACKAGE_NAME libdoorkit-dev)
set(CPACK_DEBIAN_KIT_PACKAGE_SECTION libdevel)
# What the installed headers, the library and its CMake and pkg-config
# files need when a door is built on them.
set(DOOR_KIT_DEPENDS "libncurses-dev, libtelnet-dev, libfmt-dev, pkg-config")
if(TARGET doorkit_testing)
  string(APPEND DOOR_KIT_DEPENDS ", libvterm-dev")
endif()
set(CPACK_DEBIAN_KIT_PACKAGE_DEPENDS ${DOOR_KIT_DEPENDS})
set(CPACK_COMPONENT_KIT_DESCRIPTION "kit for building BBS doors for Remote Access hosts (development)
A C++20 static library for writing doors: programs a bulletin-board
system starts for a caller on one of its nodes. The kit reads the host's
drop files and user records, talks to the caller over a serial line,
telnet or standard input and output with ANSI and AVATAR screens, keeps
the caller's time, and mirrors the session on the sysop's console.
.
This package holds the headers, the static library, its CMake package
(find_package(DoorKit)) and pkg-config file, and the test kit with which
a door is played by a scripted caller.")

include(CPack)
