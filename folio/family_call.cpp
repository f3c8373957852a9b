/*
 * Compares two family calls by value, family, operation and argument count first, then argument by
 * argument.
 */
#include "folio/family_call.h"

#include <type_traits>

namespace folio {

bool sameCall(const FamilyCall& a, const FamilyCall& b) {
  if (a.family != b.family || a.operation != b.operation || a.args.size() != b.args.size())
    return false;
  for (std::size_t i = 0; i < a.args.size(); ++i) {
    const Arg& x = a.args[i];
    const Arg& y = b.args[i];
    // With equal alternatives established here, std::get on y cannot throw below; a bool true and
    // a double 1 differ.
    if (x.index() != y.index()) return false;
    if (auto* f = std::get_if<Callback>(&x)) {
      if (static_cast<bool>(*f) != static_cast<bool>(std::get<Callback>(y))) return false;
      continue;
    }
    const bool same = std::visit(
        [&y](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          // Never reached, as callbacks are settled above, but visit compiles this for every
          // alternative and std::function has no operator== for two functions.
          if constexpr (std::is_same_v<T, Callback>)
            return true;
          else
            return v == std::get<T>(y);
        },
        x);
    if (!same) return false;
  }
  return true;
}

}  // namespace folio
