// Where a file named relative to the resource folder is read from: the one place a resource's
// name meets its folder. An artist's folder may hold only some of the files, and some of those
// may be of no use to the book (refused, undecodable, unreadable); the generated placeholder's
// file of that name is read for any of them, as for a missing one.
#pragma once

#include <string>
#include <vector>

namespace engine {

// `name` under `resources` (the name itself when `resources` is empty); when nothing is there,
// or a file found unusable, and `placeholders` has a file of that name, that file instead.
std::string resourcePath(const std::string& resources, const std::string& placeholders,
                         const std::string& name);

// Whether anything is under the path (a link counts by what it points to).
bool resourcePresent(const std::string& path);

// Of `names`, those absent under `resources`, in their order.
std::vector<std::string> missingResources(const std::string& resources,
                                          const std::vector<std::string>& names);

// Files found unusable, for the whole program: whoever tried one (a decoder) tells why, in the
// words of a line that names it ("refused: ...", "cannot be decoded: ...", "cannot be read:
// ..."). It stays so while the file is as it was then (its size, times and inode): a file put
// right is taken again.
void markUnusable(const std::string& path, const std::string& why);
// Why the file was found unusable, while it has not changed since; empty else.
std::string unusableWhy(const std::string& path);

// For a path that resourcePath gave: the resource folder's own file it was chosen for (the path
// itself, or the file of the same name under `resources` when it is a placeholder's).
std::string resourceFileOf(const std::string& resources, const std::string& placeholders,
                           const std::string& path);
// The placeholder's file of the same name as `path`, a file under `resources`; empty when there
// is none.
std::string placeholderFor(const std::string& resources, const std::string& placeholders,
                           const std::string& path);

// The line that tells a file of a kind ("picture", "sound") that the book cannot use:
// "picture PATH cannot be decoded: cut short; the placeholder stands in".
std::string unusableLine(const std::string& kind, const std::string& path, const std::string& why,
                         bool standsIn);

}  // namespace engine
