// A read-only list of names: reading a listed name gives the name, anything else is an error.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace folio {

class ConstList {
 public:
  // A name listed twice, or "len", fails with "\"NAME\" can not be set."
  explicit ConstList(std::vector<std::string> names);

  // A listed name gives itself; others fail with "\"NAME\" is undefined constrator."
  const std::string& operator[](const std::string& name) const;
  // Every assignment but to `attrs` fails with "Const is read-only."
  void assign(const std::string& name) const;
  std::size_t len() const { return attrs_.size(); }
  const std::vector<std::string>& attrs() const { return attrs_; }
  static std::vector<std::string> getValue(const ConstList&) { return {}; }

 private:
  std::vector<std::string> attrs_;
  std::set<std::string> names_;
};

}  // namespace folio
