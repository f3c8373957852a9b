// What stands under a screenshot's name is written as a user means it: a longer file is
// replaced whole (nothing of its tail kept), a link is followed and stays a link, a pipe whose
// reader starts late is waited for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "engine/pictures/picture.h"
#include "robust_support.h"

using namespace robust;

namespace {

ChildCommand driver(const Scratch& scratch) {
  fs::create_directories(scratch.file("docs"));
  return driverWithDocuments(scratch.file("docs"));
}

std::string bytesOf(const fs::path& p) {
  return engine::readFile(p.string(), std::size_t{64} << 20).value_or("<unread>");
}

}  // namespace

TEST(ScreenshotTarget, ALongerFileIsReplacedWholeAndALinkIsFollowed) {
  Scratch scratch;
  const fs::path shots = scratch.path / "shots", art = scratch.path / "art";
  fs::create_directories(shots);
  fs::create_directories(art);
  // Longer than any screenshot of 1024 x 768.
  const std::string longer(4 << 20, 'x');
  ASSERT_TRUE(engine::writeFile((shots / "over.png").string(), longer));
  ASSERT_TRUE(engine::writeFile((art / "theirs.png").string(), longer));
  fs::create_symlink(art / "theirs.png", shots / "link.png");
  const std::string script = "wait 1000\nscreenshot " + (shots / "fresh.png").string() +
                             "\nscreenshot " + (shots / "over.png").string() + "\nscreenshot " +
                             (shots / "link.png").string() + "\n";
  const ChildRun r = runChild(driver(scratch), scratch, script);
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);

  // The same frame three times: each file holds the fresh one's bytes, and nothing more.
  const std::string fresh = bytesOf(shots / "fresh.png");
  ASSERT_TRUE(engine::decodePicture((shots / "fresh.png").string()));
  EXPECT_LT(fresh.size(), longer.size());
  EXPECT_EQ(bytesOf(shots / "over.png"), fresh);
  EXPECT_EQ(bytesOf(art / "theirs.png"), fresh);
  EXPECT_TRUE(fs::is_symlink(shots / "link.png"));
  EXPECT_EQ(fs::read_symlink(shots / "link.png"), art / "theirs.png");
}

TEST(ScreenshotTarget, APipeWhoseReaderStartsLateIsWaitedFor) {
  Scratch scratch;
  const fs::path pipe = scratch.path / "pipe.png", file = scratch.path / "file.png";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Opened before the driver, so that its open finds a reader; read only once the pipe is full.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);

  ChildCommand command = driver(scratch);
  command.output = scratch.file("run.log");
  command.input = scratch.file("script.txt");
  ASSERT_TRUE(engine::writeFile(command.input, "wait 1000\nscreenshot " + pipe.string() +
                                                   " 4096 3072\nscreenshot " + file.string() +
                                                   " 4096 3072\n"));
  ChildProcess child(command);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHang);
  auto timeLeft = [&] {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                deadline - std::chrono::steady_clock::now())
                                .count());
  };
  int queued = 0;
  while ((::ioctl(reader, FIONREAD, &queued) == 0 && queued < capacity) && timeLeft() > 0) {
    struct pollfd p {
      reader, 0, 0
    };
    ::poll(&p, 1, 10);  // a moment between looks at the pipe
  }
  ASSERT_EQ(queued, capacity) << "the pipe never filled";

  std::string got;
  for (;;) {
    char buf[1 << 16];
    const ssize_t n = ::read(reader, buf, sizeof buf);
    if (n > 0) {
      got.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0) break;  // the writer closed it
    struct pollfd p {
      reader, POLLIN, 0
    };
    ASSERT_GT(timeLeft(), 0) << "the writer never closed the pipe";
    ::poll(&p, 1, timeLeft());
  }
  ::close(reader);
  ASSERT_TRUE(child.waitEnd(kHang));
  EXPECT_EQ(child.exitCode(), 0) << child.output().substr(0, 2000);
  const std::string whole = bytesOf(file);
  EXPECT_GT(whole.size(), static_cast<std::size_t>(capacity));
  EXPECT_EQ(got.size(), whole.size());
  EXPECT_TRUE(got == whole);
  EXPECT_TRUE(fs::is_fifo(pipe));
}
