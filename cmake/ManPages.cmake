# The programs' manual pages: configured with the kit's version, compressed
# as the Debian policy wants them (gzip -9n: no name or time stamp inside,
# so the same page always gives the same bytes) and installed with the door.
include(GNUInstallDirs)

find_program(GZIP_PROGRAM gzip REQUIRED)

set(DOOR_MAN_PAGES quizdoor doormon rafile)
set(DOOR_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(DOOR_MAN_COMPRESSED)
foreach(page ${DOOR_MAN_PAGES})
  set(source ${CMAKE_SOURCE_DIR}/man/${page}.1.in)
  set(plain ${DOOR_MAN_DIR}/${page}.1)
  configure_file(${source} ${plain} @ONLY)
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${GZIP_PROGRAM} -9n -c ${plain} > ${plain}.gz
    DEPENDS ${plain} ${source}
    COMMENT "Compressing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND DOOR_MAN_COMPRESSED ${plain}.gz)
endforeach()
add_custom_target(man_pages ALL DEPENDS ${DOOR_MAN_COMPRESSED})

install(FILES ${DOOR_MAN_COMPRESSED} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT door)
