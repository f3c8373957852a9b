// The cores this process may use, which a container or a pinned start gives fewer of than the
// machine has: the pools of worker threads are sized by them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The CPUs the calling thread may run on, fewer when a CPU quota of its cgroup allows less (a
// quota of 1.5 cores counts as 2); at least 1.
int usableCores();

// The cores a cgroup v2 cpu.max line allows ("200000 100000": 2); none for "max 100000" (no
// limit) and for anything else.
std::optional<double> cpuMaxCores(std::string_view text);
// The same from cgroup v1's cpu.cfs_quota_us and cpu.cfs_period_us ("-1": no limit).
std::optional<double> cfsQuotaCores(std::string_view quota, std::string_view period);

// The cores a process whose CPU affinity gives it `affinity` may use, from the text of
// /proc/self/cgroup and /proc/self/mountinfo and of the quota files they lead to (`read`: a
// file's text, empty when there is none): the lowest quota of its cgroup and those above it
// (a part of a core counting as a whole one), when that is below the affinity; at least 1.
int coresAllowed(int affinity, std::string_view cgroups, std::string_view mountinfo,
                 const std::function<std::string(const std::string& path)>& read);

// A folder of the process's cgroup tree that may hold CPU quota files: cpu.max (v2) or
// cpu.cfs_quota_us and cpu.cfs_period_us (v1).
struct CpuQuotaDir {
  std::string path;
  bool v2 = false;
};
// From the text of /proc/self/cgroup and /proc/self/mountinfo: the process's own cgroup folder
// and those above it up to the mount, innermost first (a quota above limits the cgroups below).
std::vector<CpuQuotaDir> cpuQuotaDirs(std::string_view cgroups, std::string_view mountinfo);

}  // namespace engine
