/*
 * Works out how many cores to count on by combining the CPU affinity with cgroup CPU quotas. The
 * two proc texts are turned into candidate quota folders, each folder's quota is read and parsed,
 * and the lowest one caps the affinity. Text that is missing or does not parse counts as no limit,
 * so a failed read can only leave the result higher, never stop it. The parsing takes its text and
 * its file reader as arguments; only the last function and the affinity query touch the system.
 */
#include "engine/base/cores.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <thread>

#include "engine/base/system.h"

namespace engine {

namespace {

// The helpers here return views into the caller's text and copy nothing, so that text must outlive
// them.
std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The words of a line, split at spaces.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  while (!line.empty()) {
    const auto start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const auto end = std::min(line.find(' '), line.size());
    out.push_back(line.substr(0, end));
    line.remove_prefix(end);
  }
  return out;
}

std::vector<std::string_view> lines(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const auto end = std::min(text.find('\n'), text.size());
    out.push_back(text.substr(0, end));
    // The last line may lack its newline; the bound keeps the skip inside the text.
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return out;
}

// A whole positive decimal number, nothing else.
std::optional<long long> positive(std::string_view s) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Checking the end rejects trailing characters such as "100x", and v <= 0 rejects v1's "-1",
  // which thereby reads as no quota.
  if (ec != std::errc() || end != s.data() + s.size() || v <= 0) return std::nullopt;
  return v;
}

std::optional<double> ratio(std::string_view quota, std::string_view period) {
  const auto q = positive(quota), p = positive(period);
  if (!q || !p) return std::nullopt;
  return static_cast<double>(*q) / static_cast<double>(*p);
}

// Compares whole items: "cpu" is found in "cpu,cpuacct" but not in "cpuset".
bool listHas(std::string_view list, std::string_view item) {
  while (!list.empty()) {
    const auto end = std::min(list.find(','), list.size());
    if (list.substr(0, end) == item) return true;
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return false;
}

// The start of a file of the kernel's, bounded; empty when it cannot be read.
std::string readStart(const std::string& path, std::size_t most) {
  return readFileStart(path, most).value_or(std::string());
}

int affinityCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  // More CPUs than a cpu_set_t holds.
  constexpr int kMost = 1 << 14;
  cpu_set_t* big = CPU_ALLOC(kMost);
  // 0 means unknown here, and usableCores then falls back to the hardware count.
  if (!big) return 0;
  const std::size_t size = CPU_ALLOC_SIZE(kMost);
  CPU_ZERO_S(size, big);
  const int n = sched_getaffinity(0, size, big) == 0 ? CPU_COUNT_S(size, big) : 0;
  CPU_FREE(big);
  return n;
}

}  // namespace

std::optional<double> cpuMaxCores(std::string_view text) {
  const auto w = words(trimmed(text));
  if (w.size() != 2 || w[0] == "max") return std::nullopt;
  return ratio(w[0], w[1]);
}

std::optional<double> cfsQuotaCores(std::string_view quota, std::string_view period) {
  return ratio(trimmed(quota), trimmed(period));
}

std::vector<CpuQuotaDir> cpuQuotaDirs(std::string_view cgroups, std::string_view mountinfo) {
  // The process's path in the v2 tree and in the v1 tree that has the cpu controller.
  std::optional<std::string_view> v2Path, v1Path;
  for (std::string_view line : lines(cgroups)) {
    const auto a = line.find(':');
    const auto b = a == std::string_view::npos ? a : line.find(':', a + 1);
    if (b == std::string_view::npos) continue;
    const std::string_view id = line.substr(0, a), controllers = line.substr(a + 1, b - a - 1);
    // Only the first two colons separate fields, so a path that contains colons stays whole.
    const std::string_view path = line.substr(b + 1);
    if (id == "0" && controllers.empty())
      v2Path = path;
    else if (listHas(controllers, "cpu"))
      v1Path = path;
  }
  std::vector<CpuQuotaDir> out;
  // Each mount: its root in the tree and where it is mounted, then after "-" its type, its
  // source and its options.
  for (std::string_view line : lines(mountinfo)) {
    const auto w = words(line);
    const auto dash = std::find(w.begin(), w.end(), "-");
    // A missing dash gives a distance of 0, so this check also guards dash[1] and dash[3] below.
    if (w.size() < 5 || std::distance(dash, w.end()) < 4) continue;
    const std::string_view root = w[3], mountPoint = w[4], type = dash[1];
    const bool v2 = type == "cgroup2";
    const std::optional<std::string_view> path =
        v2 ? v2Path : (type == "cgroup" && listHas(dash[3], "cpu") ? v1Path : std::nullopt);
    if (!path) continue;
    // The process's folder under the mount; the mount itself when the mount does not reach it
    // (a namespace that shows its own root).
    std::string_view below;
    // With root "/a" the path "/a/b" gives "/b", while "/ab" does not match because the next
    // character must be a slash.
    if (root == "/")
      below = *path;
    else if (path->starts_with(root) &&
             (path->size() == root.size() || (*path)[root.size()] == '/'))
      below = path->substr(root.size());
    std::string dir = std::string(mountPoint) + std::string(below);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // Up to the mount, a bounded number of steps.
    for (int depth = 0; depth < 64; ++depth) {
      // For mount "/sys/fs/cgroup" and path "/a/b" this lists "/sys/fs/cgroup/a/b",
      // "/sys/fs/cgroup/a" and "/sys/fs/cgroup", then stops.
      out.push_back({dir, v2});
      if (dir.size() <= mountPoint.size()) break;
      const auto slash = dir.rfind('/');
      if (slash == std::string::npos || slash < mountPoint.size()) {
        dir = std::string(mountPoint);
      } else {
        dir.resize(std::max<std::size_t>(slash, 1));
      }
    }
  }
  return out;
}

int coresAllowed(int affinity, std::string_view cgroups, std::string_view mountinfo,
                 const std::function<std::string(const std::string& path)>& read) {
  std::optional<double> quota;
  for (const CpuQuotaDir& d : cpuQuotaDirs(cgroups, mountinfo)) {
    const std::optional<double> q = d.v2 ? cpuMaxCores(read(d.path + "/cpu.max"))
                                         : cfsQuotaCores(read(d.path + "/cpu.cfs_quota_us"),
                                                         read(d.path + "/cpu.cfs_period_us"));
    // A quota on an outer folder also binds the inner ones, so the lowest wins.
    if (q) quota = std::min(quota.value_or(*q), *q);
  }
  int cores = affinity;
  // The small subtraction keeps a quotient a hair above a whole number from gaining a core: 1.5
  // gives 2, 2.0 stays 2.
  if (quota) cores = std::min(cores, static_cast<int>(std::ceil(*quota - 1e-9)));
  return std::max(1, cores);
}

int usableCores() {
  int cores = affinityCores();
  // hardware_concurrency may return 0 too; coresAllowed raises that to 1.
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  constexpr std::size_t kMostText = 1 << 20, kMostQuota = 256;
  return coresAllowed(cores, readStart("/proc/self/cgroup", kMostText),
                      readStart("/proc/self/mountinfo", kMostText),
                      [](const std::string& path) { return readStart(path, kMostQuota); });
}

}  // namespace engine
