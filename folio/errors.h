// Errors the framework raises when it is misused; they travel the uncaught-error path.
#pragma once

#include <stdexcept>
#include <string>

namespace folio {

class FolioError : public std::runtime_error {
 public:
  explicit FolioError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace folio
