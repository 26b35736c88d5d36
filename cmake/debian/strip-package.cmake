# Run by cpack on the packages' files before it packs them, after it has
# stripped the programs' symbols: the programs also lose the compiler's
# version notes (.comment), which nothing reads and Debian's own packages
# are without. The kit's archives were stripped already as the kit was
# installed (cmake/DoorKitInstall.cmake), link-time bytecode and all.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$")
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_DOOR_STRIP_PROGRAM} -p -R .comment ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
