#pragma once
// Art files carry a trailer after their DOS end-of-file mark: a 128-byte
// SAUCE record that names the piece, and before it an optional block of
// comment lines. Neither is part of the picture.
#include "platform/dos/dos_files.h"

namespace doorkit::internal {

// How many bytes from the start of the open file are the picture: all of
// them, unless the file ends with a SAUCE record, in which case the
// picture stops at the end-of-file mark in front of the trailer. Leaves
// the file positioned at its start.
long DisplayedLength(DosFile& file);

}  // namespace doorkit::internal
