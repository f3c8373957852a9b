/*
 * Keeps the names twice: a vector for their given order and count, a set for lookup and for
 * spotting duplicates. Nothing changes after construction.
 */
#include "folio/const_list.h"

#include "folio/errors.h"

namespace folio {

ConstList::ConstList(std::vector<std::string> names) : attrs_(std::move(names)) {
  for (const auto& n : attrs_) {
    if (n == "len" || !names_.insert(n).second) throw FolioError("\"" + n + "\" can not be set.");
  }
}

// The reference points into the list's own set, so it is valid only as long as the list lives.
const std::string& ConstList::operator[](const std::string& name) const {
  auto it = names_.find(name);
  if (it == names_.end()) throw FolioError("\"" + name + "\" is undefined constrator.");
  return *it;
}

void ConstList::assign(const std::string& name) const {
  if (name == "attrs") return;
  throw FolioError("Const is read-only.");
}

}  // namespace folio
