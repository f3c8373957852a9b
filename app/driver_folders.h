// The folders of a run of the book on the headless driver (book-driver, book-monkey): those its
// options name, made when missing as the window makes its own, fresh temporary ones for those
// they do not name, and the lines that tell the user what is wrong with them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/driver.h"
#include "app/temp_dir.h"
#include "engine/base/system.h"

namespace app {

class DriverFolders {
 public:
  explicit DriverFolders(const DriverOptions& options);
  ~DriverFolders();
  DriverFolders(const DriverFolders&) = delete;
  DriverFolders& operator=(const DriverFolders&) = delete;

  // Why a temporary folder could not be made, and the run cannot start; empty when none failed.
  const std::string& error() const { return error_; }
  // One line each for the user: a folder named that the book cannot keep files in (it runs on
  // without it, as the window does), a resource folder wrong as a whole.
  const std::vector<std::string>& notices() const { return notices_; }
  const engine::Folders& folders() const { return folders_; }
  // Removes the temporary folders, with what the book wrote in them.
  void removeTemporary();

 private:
  std::string makeTemporary(const std::string& tag);

  engine::Folders folders_;
  std::vector<std::unique_ptr<TempDir>> temporary_;
  std::vector<std::string> notices_;
  std::string error_;
};

}  // namespace app
