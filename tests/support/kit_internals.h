#pragma once
// The tests, fuzz targets and benchmarks reach into the kit's internals by
// name, as they did before the kit had a namespace. The build puts this
// header in front of each of their files (-include), so a new test file
// needs nothing of its own; a door sees only namespace doorkit.
namespace doorkit::internal {}
using namespace doorkit::internal;
