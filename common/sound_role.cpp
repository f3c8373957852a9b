/*
 * Sorts a sound layer into a role by its loop count and file name, and gives each role a length in
 * milliseconds. soundRole cuts the layer's path down to a lower-case base name and walks the rule
 * table until a rule matches. soundLengthMs takes the role's range and lets a hash of the file
 * string choose a whole number inside it. Nothing is remembered between calls.
 */
#include "common/sound_role.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "common/name_hash.h"

namespace sound_role {

namespace {

// Name tests run on the file's base name in lower case, without its extension.
struct RoleRule {
  enum class Test { LoopsForever, Prefix, Contains, Suffix };
  Test test;
  std::string_view text;
  SoundRole role;
};

using T = RoleRule::Test;
using R = SoundRole;

// Order matters, as the first match wins: "a02_intro" is narration, because "intro" stands before
// the "a02_" prefix. A layer that loops forever is music whatever its name. Texts must be in lower
// case to match.
constexpr RoleRule kRules[] = {
    {T::LoopsForever, "", R::Music},
    {T::Contains, "music", R::Music},  // "fondo_musica", "musicalogo"
    {T::Contains, "fondo", R::Music},
    {T::Contains, "song", R::Music},
    {T::Prefix, "amb_", R::Music},  // ambience
    {T::Contains, "narr", R::Narration},
    {T::Contains, "intro", R::Narration},
    {T::Contains, "cards_", R::Narration},  // a page's intro: "ESPcards_5", "ENG_cards_0103"
    {T::Contains, "_cards", R::Narration},
    {T::Prefix, "a01_", R::Narration},  // the pond pages' narrations
    {T::Prefix, "a03_", R::Narration},
    {T::Prefix, "a04_", R::Narration},
    {T::Prefix, "b01_", R::Narration},
    {T::Prefix, "b03_", R::Narration},
    {T::Prefix, "b04_", R::Narration},
    {T::Prefix, "a02_", R::Spoken},  // an instrument's spoken name: "A02_ES_13", "B02_ENG_banjo"
    {T::Prefix, "b02_", R::Spoken},
    {T::Prefix, "a_02_", R::Spoken},
    {T::Prefix, "b_02_", R::Spoken},
    {T::Suffix, "_name", R::Spoken},
    {T::Contains, "nombre", R::Spoken},
};

// "Sounds/A02_ES_13.ogg" gives "a02_es_13". Only the last extension is cut, and a name whose only
// dot comes first keeps it.
std::string baseName(std::string_view file) {
  if (auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  if (auto dot = file.rfind('.'); dot != std::string_view::npos && dot > 0)
    file = file.substr(0, dot);
  std::string lower(file);
  // The unsigned char matters: std::tolower is undefined for the negative values that a plain char
  // can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool matches(const RoleRule& rule, const folio::SoundLayer& layer, std::string_view name) {
  switch (rule.test) {
    case T::LoopsForever:
      return layer.loops < 0;
    case T::Prefix:
      return name.starts_with(rule.text);
    case T::Contains:
      return name.find(rule.text) != std::string_view::npos;
    case T::Suffix:
      return name.ends_with(rule.text);
  }
  return false;
}

}  // namespace

std::string_view roleName(SoundRole role) {
  switch (role) {
    case R::Instrument:
      return "instrument";
    case R::Spoken:
      return "spoken name";
    case R::Music:
      return "music";
    case R::Narration:
      return "narration";
  }
  return "?";
}

SoundRole soundRole(const folio::SoundLayer& layer) {
  const std::string name = baseName(layer.file);
  for (const RoleRule& rule : kRules) {
    if (matches(rule, layer, name)) return rule.role;
  }
  return R::Instrument;
}

LengthRange lengthRange(SoundRole role) {
  switch (role) {
    case R::Instrument:
      return {1000, 3000};
    case R::Spoken:
      return {800, 1200};
    case R::Music:
    case R::Narration:
      return {15000, 40000};
  }
  return {1000, 1000};
}

double soundLengthMs(std::string_view file, SoundRole role) {
  const LengthRange range = lengthRange(role);
  // The 1 makes both ends reachable: 800 to 1200 gives a span of 401, so a hash of 1000 leaves 198
  // and the length is 998 ms.
  const auto span = static_cast<std::uint64_t>(range.maxMs - range.minMs) + 1;
  return range.minMs + static_cast<double>(name_hash::nameHash(file) % span);
}

}  // namespace sound_role
