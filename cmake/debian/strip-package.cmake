# Run by cpack on the packages' files before it packs them, after it has
# stripped the programs' symbols: what Debian's own packages are also
# without.
#
# The kit's archives lose the link-time optimiser's bytecode their objects
# carry beside ordinary code. That bytecode is readable only by the
# compiler release that wrote it, so a door built with -flto by any other
# release would fail to link; the ordinary code stays and serves every
# compiler. Archives and programs both lose the compiler's version notes
# (.comment), which nothing reads.
file(GLOB_RECURSE archives "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.a")
foreach(archive ${archives})
  execute_process(COMMAND ${CPACK_DOOR_STRIP_PROGRAM} -p -R .comment -R .gnu.lto_* -R .gnu.debuglto_* -N __gnu_lto_v1
    ${archive} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
list(FILTER programs INCLUDE REGEX "/bin/[^/]+$")
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_DOOR_STRIP_PROGRAM} -p -R .comment ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
