/*
 * Makes a uniquely named directory with mkdtemp, which fills in the X's of the template in place,
 * and deletes the tree on destruction.
 */
#include "testing/private_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace doorkit::testing {

PrivateDir::PrivateDir(const std::string& prefix) {
  std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp");
  path_ = tmpl;
}

PrivateDir::~PrivateDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace doorkit::testing
