// Where a file named relative to the resource folder is read from: the one place a resource's
// name meets its folder. An artist's folder may hold only some of the files; the others are then
// read from the generated placeholders.
#pragma once

#include <string>
#include <vector>

namespace engine {

// `name` under `resources` (the name itself when `resources` is empty); when nothing is there
// and `placeholders` has a file of that name, that file instead.
std::string resourcePath(const std::string& resources, const std::string& placeholders,
                         const std::string& name);

// Whether anything is under the path (a link counts by what it points to).
bool resourcePresent(const std::string& path);

// Of `names`, those absent under `resources`, in their order.
std::vector<std::string> missingResources(const std::string& resources,
                                          const std::vector<std::string>& names);

}  // namespace engine
