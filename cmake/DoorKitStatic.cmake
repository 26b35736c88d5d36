# DoorKit::doorkit_static: the kit as DoorKit::doorkit is, but a door linked
# on it carries the C++ runtime, ncursesw, tinfo, libtelnet and zlib in
# itself; only the C library stays shared. Every shared library costs each
# start its loading and relocation and each node its own mapped pages, and a
# door starts once per call. --gc-sections leaves out the kit's and the
# archives' functions the door never calls. The archives are looked up here, when the
# package is found, so a missing one is named at once, not at the link.
set(DoorKit_static_FOUND FALSE)
set(_doorkit_static_missing)
set(_doorkit_static_archives)
foreach(_doorkit_archive ncursesw tinfo telnet z)
  find_library(DoorKit_${_doorkit_archive}_ARCHIVE NAMES lib${_doorkit_archive}.a)
  if(DoorKit_${_doorkit_archive}_ARCHIVE)
    list(APPEND _doorkit_static_archives ${DoorKit_${_doorkit_archive}_ARCHIVE})
  else()
    list(APPEND _doorkit_static_missing lib${_doorkit_archive}.a)
  endif()
endforeach()

if(_doorkit_static_missing)
  # Debian's packages of the archives: libncurses-dev, libtelnet-dev, zlib1g-dev.
  string(REPLACE ";" ", " _doorkit_static_missing "${_doorkit_static_missing}")
  string(CONCAT _doorkit_static_message
    "DoorKit::doorkit_static needs the static archives ${_doorkit_static_missing}, which are not found "
    "(Debian: apt-get install libncurses-dev libtelnet-dev zlib1g-dev); DoorKit::doorkit links them shared")
  if(DoorKit_FIND_REQUIRED_static)
    set(DoorKit_FOUND FALSE)
    set(DoorKit_NOT_FOUND_MESSAGE "${_doorkit_static_message}")
  elseif(NOT DoorKit_FIND_QUIETLY)
    message(STATUS "${_doorkit_static_message}")
  endif()
elseif(NOT TARGET DoorKit::doorkit_static)
  # The same archive and the same face as DoorKit::doorkit; only what it
  # links with differs.
  add_library(DoorKit::doorkit_static STATIC IMPORTED)
  get_target_property(_doorkit_configurations DoorKit::doorkit IMPORTED_CONFIGURATIONS)
  foreach(_doorkit_configuration ${_doorkit_configurations})
    get_target_property(_doorkit_location DoorKit::doorkit IMPORTED_LOCATION_${_doorkit_configuration})
    set_property(TARGET DoorKit::doorkit_static APPEND PROPERTY IMPORTED_CONFIGURATIONS ${_doorkit_configuration})
    set_target_properties(DoorKit::doorkit_static PROPERTIES
      IMPORTED_LOCATION_${_doorkit_configuration} "${_doorkit_location}"
      IMPORTED_LINK_INTERFACE_LANGUAGES_${_doorkit_configuration} CXX)
  endforeach()
  foreach(_doorkit_property INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_FEATURES)
    get_target_property(_doorkit_value DoorKit::doorkit ${_doorkit_property})
    if(_doorkit_value)
      set_target_properties(DoorKit::doorkit_static PROPERTIES ${_doorkit_property} "${_doorkit_value}")
    endif()
  endforeach()
  set_target_properties(DoorKit::doorkit_static PROPERTIES
    INTERFACE_LINK_LIBRARIES "fmt::fmt-header-only;${_doorkit_static_archives}"
    INTERFACE_LINK_OPTIONS "-static-libstdc++;-static-libgcc;-Wl,--gc-sections")
  set(DoorKit_static_FOUND TRUE)
endif()
unset(_doorkit_static_archives)
unset(_doorkit_static_missing)
unset(_doorkit_static_message)
