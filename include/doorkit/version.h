#pragma once
/// @file
/// The kit's version: the one a door was compiled against, as macros a
/// preprocessor test can read, and the one of the library it runs on.
///
///     #if DOORKIT_VERSION_MAJOR < 3
///     #error "this door needs door kit 3"
///     #endif
///     WriteLn("door kit ", doorkit::KitVersion().Text);

/// The major version: a door built for one major version builds on every
/// later release with the same number.
#define DOORKIT_VERSION_MAJOR 3
/// The minor version: what it adds, a door built on it may need.
#define DOORKIT_VERSION_MINOR 0
/// The patch level: what it mends.
#define DOORKIT_VERSION_PATCH 0

/// @cond
#define DOORKIT_TEXT_OF(n) #n
#define DOORKIT_VERSION_TEXT_OF(major, minor, patch) DOORKIT_TEXT_OF(major) "." DOORKIT_TEXT_OF(minor) "." DOORKIT_TEXT_OF(patch)
/// @endcond
/// The version as text, "3.0.0".
#define DOORKIT_VERSION_STRING DOORKIT_VERSION_TEXT_OF(DOORKIT_VERSION_MAJOR, DOORKIT_VERSION_MINOR, DOORKIT_VERSION_PATCH)

namespace doorkit {

/// A version of the kit, as numbers and as text ("3.0.0").
struct Version {
  int Major;         ///< DOORKIT_VERSION_MAJOR
  int Minor;         ///< DOORKIT_VERSION_MINOR
  int Patch;         ///< DOORKIT_VERSION_PATCH
  const char* Text;  ///< the three, "3.0.0"
};

/// The version of the kit's headers this door was compiled against.
inline constexpr Version CompiledVersion{DOORKIT_VERSION_MAJOR, DOORKIT_VERSION_MINOR, DOORKIT_VERSION_PATCH,
                                         DOORKIT_VERSION_STRING};

/// The version of the kit's library the door is linked with; the same as
/// CompiledVersion but for a door linked against another release.
Version KitVersion();

}  // namespace doorkit
