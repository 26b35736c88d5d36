# Installs the door: the programs, the sample quiz with the node templates
# rafile turns into host files, the launchers' examples and the copyright,
# all as COMPONENT door (the package quizdoor). The kit is installed
# apart, as COMPONENT kit (cmake/DoorKitInstall.cmake).
include(GNUInstallDirs)
include(${CMAKE_SOURCE_DIR}/cmake/DoorCopyright.cmake)

set(QUIZDOOR_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/quizdoor)
set(QUIZDOOR_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quizdoor)

install(TARGETS quizdoor doormon rafile RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT door)

# The sample quiz: started as it lies in an installation, the door takes
# share/quizdoor as its own directory and plays this quiz.
install(FILES
  ${CMAKE_SOURCE_DIR}/examples/node/QUIZ.CFG
  ${CMAKE_SOURCE_DIR}/examples/node/QUIZ.ANS
  ${CMAKE_SOURCE_DIR}/examples/node/QUIZ.ASC
  ${CMAKE_SOURCE_DIR}/examples/node/RESULT.TXT
  DESTINATION ${QUIZDOOR_SHARE_DIR} COMPONENT door)

# The node templates: each host file as the lines rafile builds it from,
# and the door information file, for a local and a remote node.
foreach(node node remote-node)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/${node}/ DESTINATION ${QUIZDOOR_SHARE_DIR}/${node}
    COMPONENT door FILES_MATCHING PATTERN "*.txt" PATTERN "DORINFO1.DEF")
endforeach()

install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/launchers/ DESTINATION ${QUIZDOOR_DOC_DIR}/examples COMPONENT door)
install(FILES ${DOOR_COPYRIGHT_FILE} DESTINATION ${QUIZDOOR_DOC_DIR} COMPONENT door)
# The sysop's guide beside them, as its manual pages name it.
install(FILES ${CMAKE_SOURCE_DIR}/docs/sysop-guide.md ${CMAKE_SOURCE_DIR}/docs/sysop-keys.md
  DESTINATION ${QUIZDOOR_DOC_DIR} COMPONENT door)
