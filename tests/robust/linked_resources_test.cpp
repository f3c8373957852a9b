// A resource folder made of links (to each file, and to a whole folder of sounds), as an artist
// may assemble one from their own folders: the book runs on it exactly as on the files.
#include <gtest/gtest.h>

#include "robust_support.h"

using namespace robust;

namespace {

// Every folder made again under `to`, every file a link to its original; `linkedFolder`
// (relative) is one link to its original folder instead.
void linkTree(const fs::path& from, const fs::path& to, const fs::path& linkedFolder) {
  fs::create_directories(to);
  for (auto it = fs::recursive_directory_iterator(from); it != fs::end(it); ++it) {
    const fs::path rel = it->path().lexically_relative(from);
    if (rel == linkedFolder) {
      fs::create_directory_symlink(fs::absolute(it->path()), to / rel);
      it.disable_recursion_pending();
    } else if (it->is_directory()) {
      fs::create_directory(to / rel);
    } else {
      fs::create_symlink(fs::absolute(it->path()), to / rel);
    }
  }
}

}  // namespace

TEST(LinkedResources, LoadAsTheFilesThemselves) {
  Scratch scratch;
  const fs::path links = scratch.path / "links";
  linkTree(TUNEVALE_ASSETS, links, "assets/audios");
  ASSERT_TRUE(fs::is_symlink(links / "assets/images/p1/mano_nueva.png"));
  ASSERT_TRUE(fs::is_symlink(links / "assets/audios"));

  // The cover's flag, page 24's music, and page 25's sheets decoded ahead.
  const std::string script =
      "wait 500\ndump object id_es\ndump channels\ntapon id_es\nwait 3000\ndump channels\n"
      "tapon start_new_ed\nwait 2000\ndump page\n";
  auto run = [&](const fs::path& resources) {
    ChildCommand command;
    command.argv = {TUNEVALE_DRIVER, "--resources", resources.string()};
    const ChildRun r = runChild(command, scratch, script);
    EXPECT_TRUE(r.ended && r.exitCode == 0) << r.output.substr(0, 3000);
    return r.output;
  };
  const std::string files = run(TUNEVALE_ASSETS);
  ASSERT_NE(files.find("dump {\"page\":25,"), std::string::npos) << files.substr(0, 3000);
  EXPECT_EQ(run(links), files);
}
