# The copyright file both packages carry in share/doc/<package>/, in
# Debian's machine-readable form, made from LICENSE so that the licence
# has one text. The MIT licence is the one DEP-5 names "Expat" (its own
# "MIT" is ambiguous between the variants).
include_guard(GLOBAL)

set(DOOR_PACKAGE_MAINTAINER "The quizdoor contributors <quizdoor@example.org>" CACHE STRING
  "Maintainer named in the Debian packages and their copyright file: a packager names themselves")

file(READ ${CMAKE_SOURCE_DIR}/LICENSE DOOR_LICENSE_TEXT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" DOOR_COPYRIGHT_LINE "${DOOR_LICENSE_TEXT}")
set(DOOR_COPYRIGHT_YEARS_AND_HOLDER ${CMAKE_MATCH_1})
# The licence paragraph: the text after the first line (its title) and the
# copyright line, each line indented by one space and an empty line as " .".
string(REGEX REPLACE "^[^\n]*\n+Copyright[^\n]*\n+" "" DOOR_LICENSE_BODY "${DOOR_LICENSE_TEXT}")
string(REGEX REPLACE "\n+$" "" DOOR_LICENSE_BODY "${DOOR_LICENSE_BODY}")
string(REPLACE "\n\n" "\n.\n" DOOR_LICENSE_BODY "${DOOR_LICENSE_BODY}")
string(REPLACE "\n" "\n " DOOR_LICENSE_PARAGRAPH " ${DOOR_LICENSE_BODY}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/debian/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
set(DOOR_COPYRIGHT_FILE ${CMAKE_BINARY_DIR}/copyright)
