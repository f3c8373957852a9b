/*
 * Checks how the number of usable cores is worked out on Linux from cgroup CPU quotas and the
 * thread's affinity. The tests follow the calculation: parsing a quota in its v2 and v1 forms,
 * finding the folders that may hold one, then combining the lowest quota with the affinity. These
 * run on fixed texts and need no real cgroup files. The last test asks the running machine, so its
 * expected values are derived from the affinity it finds.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/cores.h"

namespace {

TEST(Cores, CpuMaxLines) {
  struct Case {
    const char* text;
    std::optional<double> cores;
  };
  // Quota divided by period gives the cores: 150000 / 100000 is 1.5. No limit and malformed text
  // both give nullopt, so callers can't tell them apart. Exactly two plain decimal fields are
  // accepted; a third field, a trailing letter, a hex prefix, a negative or overflowing quota and
  // a zero period are all refused.
  const std::vector<Case> cases = {
      {"max 100000\n", std::nullopt},
      {"max", std::nullopt},
      {"200000 100000\n", 2.0},
      {"150000 100000", 1.5},
      {"  50000   100000  \n", 0.5},
      {"400000 100000 7", std::nullopt},
      {"200000", std::nullopt},
      {"", std::nullopt},
      {"garbage", std::nullopt},
      {"lots 100000", std::nullopt},
      {"200000 0", std::nullopt},
      {"-200000 100000", std::nullopt},
      {"200000x 100000", std::nullopt},
      {"0x10 100000", std::nullopt},
      {"99999999999999999999999 100000", std::nullopt},
  };
  for (const Case& c : cases) {
    // The quotes make blanks and an empty text visible in a failure message.
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    EXPECT_EQ(engine::cpuMaxCores(c.text), c.cores);
  }
}

TEST(Cores, CfsQuotaFiles) {
  struct Case {
    const char *quota, *period;
    std::optional<double> cores;
  };
  // In cgroup v1 a quota of -1 means no limit. An empty text on either side, as from a file that
  // could not be read, also gives no quota.
  const std::vector<Case> cases = {
      {"-1\n", "100000\n", std::nullopt}, {"300000\n", "100000\n", 3.0},
      {"25000", "100000", 0.25},          {"300000", "", std::nullopt},
      {"", "100000", std::nullopt},       {"300000", "0", std::nullopt},
      {"three", "100000", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.quota) + " / " + c.period);
    EXPECT_EQ(engine::cfsQuotaCores(c.quota, c.period), c.cores);
  }
}

// Splits the folders by cgroup version but keeps their order, so the tests also check that order.
std::vector<std::string> paths(const std::vector<engine::CpuQuotaDir>& dirs, bool v2) {
  std::vector<std::string> out;
  for (const auto& d : dirs)
    if (d.v2 == v2) out.push_back(d.path);
  return out;
}

TEST(Cores, QuotaFoldersFromTheProcessCgroupUpToTheMount) {
  // In each line the fourth field is the folder of the file system that is mounted, the fifth is
  // where it is mounted, and the type follows the lone dash. The memory and ext4 lines must yield
  // no folder.
  const std::string mountinfo =
      "24 30 0:22 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n"
      "25 30 0:23 / /old/cpu rw shared:9 - cgroup cgroup rw,cpu,cpuacct\n"
      "26 30 0:24 / /old/memory rw - cgroup cgroup rw,memory\n"
      "27 30 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n";
  // Each line is hierarchy, controllers and path; the one with no controllers is the v2 cgroup.
  const std::string cgroups =
      "0::/user.slice/app.scope\n"
      "4:cpu,cpuacct:/box\n"
      "3:memory:/elsewhere\n";
  const auto dirs = engine::cpuQuotaDirs(cgroups, mountinfo);
  // Innermost first: the cgroup's path is added to the mount point, then one part is dropped at a
  // time until the mount point itself is reached.
  EXPECT_EQ(paths(dirs, true),
            (std::vector<std::string>{"/sys/fs/cgroup/user.slice/app.scope",
                                      "/sys/fs/cgroup/user.slice", "/sys/fs/cgroup"}));
  EXPECT_EQ(paths(dirs, false), (std::vector<std::string>{"/old/cpu/box", "/old/cpu"}));
}

TEST(Cores, QuotaFoldersOfAMountWhoseRootIsTheProcessOwn) {
  // A container: the mount shows the cgroup's own folder at /sys/fs/cgroup.
  const auto same = engine::cpuQuotaDirs(
      "0::/kube/pod7\n", "40 30 0:30 /kube/pod7 /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n");
  // The mount's root is taken off the cgroup's path, which leaves nothing here. Adding the whole
  // path would name /sys/fs/cgroup/kube/pod7 instead.
  EXPECT_EQ(paths(same, true), (std::vector<std::string>{"/sys/fs/cgroup"}));
  // A namespace that names its own root, under a mount of another folder.
  const auto other = engine::cpuQuotaDirs(
      "0::/\n", "40 30 0:30 /kube/pod7 /sys/fs/cgroup ro - cgroup2 cgroup2 rw\n");
  // The path "/" does not lie under the mount's root, yet the mount point is still searched.
  EXPECT_EQ(paths(other, true), (std::vector<std::string>{"/sys/fs/cgroup"}));
  // Nothing of cgroups, or lines that say nothing.
  EXPECT_TRUE(engine::cpuQuotaDirs("", "").empty());
  EXPECT_TRUE(engine::cpuQuotaDirs("garbage\n::\n", "a b c\n - \n").empty());
  // A cgroup path alone is not enough; without a cgroup mount there is no folder to look in.
  EXPECT_TRUE(
      engine::cpuQuotaDirs("0::/a\n", "27 30 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n").empty());
}

// The cores allowed: the affinity, or the lowest quota along the cgroup's nesting when that is
// lower, a part of a core counting as a whole one; only the cpu controller's own cgroup and
// mount count, not those of a controller whose name starts alike.
TEST(Cores, TheLowestQuotaAlongTheNestingRoundedUpBoundsTheAffinity) {
  const std::string mountinfo =
      "24 30 0:22 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw\n"
      "25 30 0:23 / /old/cpu rw - cgroup cgroup rw,cpu,cpuacct\n"
      "26 30 0:24 / /old/cpuset rw - cgroup cgroup rw,cpuset\n";
  const std::string cgroups =
      "0::/outer/inner\n"
      "4:cpu,cpuacct:/box\n"
      "6:cpuset:/pinned\n";
  const std::string inner = "/sys/fs/cgroup/outer/inner/cpu.max",
                    outer = "/sys/fs/cgroup/outer/cpu.max";
  struct Case {
    const char* what;
    int affinity;
    std::map<std::string, std::string> files;
    int cores;
  };
  // Inner 4 and outer 2.5 cores give 2.5, rounded up to 3; 0.2 of a core gives 1, never 0. In the
  // v1 case box has 1.5 cores, so 2, while the pinned files hold 1.0: taking the cpuset path or
  // mount by mistake would give 1.
  const std::vector<Case> cases = {
      {"no quota", 6, {}, 6},
      {"the inner lower", 8, {{inner, "150000 100000\n"}, {outer, "400000 100000\n"}}, 2},
      {"the outer lower", 8, {{inner, "400000 100000\n"}, {outer, "250000 100000\n"}}, 3},
      {"no limit inside", 8, {{inner, "max 100000\n"}, {outer, "200000 100000\n"}}, 2},
      {"the affinity lower", 2, {{inner, "400000 100000\n"}}, 2},
      {"under a core", 8, {{outer, "20000 100000\n"}}, 1},
      {"cgroup v1",
       8,
       {{"/old/cpu/box/cpu.cfs_quota_us", "150000\n"},
        {"/old/cpu/box/cpu.cfs_period_us", "100000\n"},
        {"/old/cpu/pinned/cpu.cfs_quota_us", "100000\n"},
        {"/old/cpu/pinned/cpu.cfs_period_us", "100000\n"},
        {"/old/cpuset/pinned/cpu.cfs_quota_us", "100000\n"},
        {"/old/cpuset/pinned/cpu.cfs_period_us", "100000\n"}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stands in for reading files: a path not listed reads as empty, which counts as no quota at
    // that level.
    auto read = [&](const std::string& path) {
      const auto it = c.files.find(path);
      return it == c.files.end() ? std::string() : it->second;
    };
    EXPECT_EQ(engine::coresAllowed(c.affinity, cgroups, mountinfo, read), c.cores);
  }
}

// The cores a thread may use follow its affinity (in a cgroup with a lower quota, the quota).
TEST(Cores, UsableCoresFollowTheAffinity) {
  cpu_set_t all;
  // Fatal on failure, because the rest of the test would read an unset mask.
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  const int allowed = CPU_COUNT(&all);
  // Already the lower of affinity and quota, so it caps the expectations below.
  const int quota = engine::usableCores();
  EXPECT_GE(quota, 1);
  EXPECT_LE(quota, allowed);
  std::vector<int> first;
  // Takes CPUs from the allowed set, as their numbers need not start at 0 or be adjacent.
  for (int cpu = 0; cpu < CPU_SETSIZE && first.size() < 2; ++cpu)
    if (CPU_ISSET(cpu, &all)) first.push_back(cpu);
  for (std::size_t n = 1; n <= first.size(); ++n) {
    cpu_set_t some;
    CPU_ZERO(&some);
    for (std::size_t i = 0; i < n; ++i) CPU_SET(first[i], &some);
    // Stays 0 if the affinity can't be set, which fails the check below since at least 1 is
    // expected.
    int seen = 0;
    // On a thread of its own, whose affinity nothing else shares.
    std::thread([&] {
      // Process id 0 means the calling thread, so the test's own thread keeps its affinity. The
      // join comes before seen is read and before the captured locals end.
      if (sched_setaffinity(0, sizeof some, &some) == 0) seen = engine::usableCores();
    }).join();
    // With a quota of one core, two CPUs still give 1.
    EXPECT_EQ(seen, std::min<int>(static_cast<int>(n), quota)) << n << " CPUs";
  }
}

}  // namespace
