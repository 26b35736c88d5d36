# Installs the door kit for doors built elsewhere: libdoorkit.a, the public
# face under include/doorkit (the only headers: the kit's own stay in the
# tree), the exported target DoorKit::doorkit
# with its config and version files, and doorkit.pc; the static form of the
# same (DoorKit::doorkit_static, doorkit-static.pc); beside it the test
# kit for doors (libdoorkit_testing.a, <doorkit/testing.h>, the target
# DoorKit::testing and doorkit-testing.pc) where libvterm was found.
# Nothing of the quiz, the tests or the benchmarks is installed here: all
# of it is COMPONENT kit (the package libdoorkit-dev).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(${CMAKE_SOURCE_DIR}/cmake/DoorCopyright.cmake)

# The kit's own version, the one its about page names.
# DOORKIT_VERSION is set beside the library in the top-level CMakeLists.txt.
set(DOORKIT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/DoorKit)
set(DOORKIT_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

set_target_properties(doorkit PROPERTIES EXPORT_NAME doorkit)
install(TARGETS doorkit EXPORT DoorKitTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT kit)

install(FILES ${DOOR_COPYRIGHT_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libdoorkit-dev COMPONENT kit)
# The door author's guide goes with the kit it describes.
install(FILES ${CMAKE_SOURCE_DIR}/docs/writing-a-door.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libdoorkit-dev COMPONENT kit)

# The test kit's header goes with its library.
set(DOORKIT_HEADER_EXCLUDES)
if(NOT TARGET doorkit_testing)
  set(DOORKIT_HEADER_EXCLUDES PATTERN "testing.h" EXCLUDE)
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/doorkit DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT kit
  FILES_MATCHING PATTERN "*.h" ${DOORKIT_HEADER_EXCLUDES})

install(EXPORT DoorKitTargets NAMESPACE DoorKit:: DESTINATION ${DOORKIT_CMAKE_DIR} COMPONENT kit)
# The test kit in an export of its own: the package's config loads it only
# where libvterm is found, so a door built without tests needs no libvterm.
if(TARGET doorkit_testing)
  set_target_properties(doorkit_testing PROPERTIES EXPORT_NAME testing)
  install(TARGETS doorkit_testing EXPORT DoorKitTestingTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT kit)
  install(EXPORT DoorKitTestingTargets NAMESPACE DoorKit:: DESTINATION ${DOORKIT_CMAKE_DIR} COMPONENT kit)
endif()
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/DoorKitConfig.cmake.in
  ${CMAKE_BINARY_DIR}/DoorKitConfig.cmake INSTALL_DESTINATION ${DOORKIT_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/DoorKitConfigVersion.cmake
  VERSION ${DOORKIT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/DoorKitConfig.cmake ${CMAKE_BINARY_DIR}/DoorKitConfigVersion.cmake
  ${CMAKE_SOURCE_DIR}/cmake/DoorKitStatic.cmake
  DESTINATION ${DOORKIT_CMAKE_DIR} COMPONENT kit)

# doorkit.pc finds the prefix from where it lies, so an installation moved
# elsewhere (or staged with --prefix) still names the right directories.
file(RELATIVE_PATH DOORKIT_PC_TO_PREFIX /${DOORKIT_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" DOORKIT_PC_TO_PREFIX "${DOORKIT_PC_TO_PREFIX}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/doorkit.pc.in ${CMAKE_BINARY_DIR}/doorkit.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/doorkit.pc DESTINATION ${DOORKIT_PKGCONFIG_DIR} COMPONENT kit)
# doorkit-static.pc: the same kit with its dependencies linked in from
# their archives, as DoorKit::doorkit_static links it.
configure_file(${CMAKE_SOURCE_DIR}/cmake/doorkit-static.pc.in ${CMAKE_BINARY_DIR}/doorkit-static.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/doorkit-static.pc DESTINATION ${DOORKIT_PKGCONFIG_DIR} COMPONENT kit)
if(TARGET doorkit_testing)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/doorkit-testing.pc.in ${CMAKE_BINARY_DIR}/doorkit-testing.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/doorkit-testing.pc DESTINATION ${DOORKIT_PKGCONFIG_DIR} COMPONENT kit)
endif()

# The installed archives are stripped as Debian strips a package's static
# libraries: no debug information and none of the link-time optimiser's
# intermediate code (the fat objects' second copy), which only this very
# compiler could read and which made a door's every link slow. What stays
# is the machine code a door links. Run at install time, so DESTDIR and
# the prefix given to cmake --install are the ones honoured.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(DOORKIT_STRIP_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  set(DOORKIT_STRIP_LIBDIR "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}")
endif()
set(DOORKIT_STRIP_ARCHIVES $<TARGET_FILE_NAME:doorkit>)
if(TARGET doorkit_testing)
  list(APPEND DOORKIT_STRIP_ARCHIVES $<TARGET_FILE_NAME:doorkit_testing>)
endif()
if(CMAKE_STRIP)
  install(CODE "
    foreach(archive ${DOORKIT_STRIP_ARCHIVES})
      set(path \"\$ENV{DESTDIR}${DOORKIT_STRIP_LIBDIR}/\${archive}\")
      message(STATUS \"Stripping: \${path}\")
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --remove-section=.comment
          --remove-section=.note --enable-deterministic-archives
          --wildcard -R .gnu.lto_* -R .gnu.debuglto_* -N __gnu_lto_v1 -N __gnu_lto_slim
          \"\${path}\"
        RESULT_VARIABLE status)
      if(NOT status EQUAL 0)
        message(FATAL_ERROR \"strip failed on \${path}\")
      endif()
    endforeach()
  " COMPONENT kit)
endif()
