#include "engine/assets/resource_path.h"

#include <filesystem>

namespace engine {

namespace {

std::string join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

bool resourcePresent(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::string resourcePath(const std::string& resources, const std::string& placeholders,
                         const std::string& name) {
  std::string path = join(resources, name);
  if (placeholders.empty() || placeholders == resources || resourcePresent(path)) return path;
  std::string standIn = join(placeholders, name);
  return resourcePresent(standIn) ? standIn : path;
}

std::vector<std::string> missingResources(const std::string& resources,
                                          const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& n : names)
    if (!resourcePresent(join(resources, n))) out.push_back(n);
  return out;
}

}  // namespace engine
