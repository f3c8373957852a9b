// Store addresses that the rating prompt opens, with the app's id appended. The hosts are
// placeholders for each store's own listing address.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace folio::store_links {

// In the order the prompt offers them.
inline const std::vector<std::pair<std::string, std::string>>& stores() {
  static const std::vector<std::pair<std::string, std::string>> list = {
      {"google", "https://google-store.example.com/apps/details?id="},
      {"samsung", "https://samsung-store.example.com/appquery/appDetail.as?appId="},
      {"amazon", "https://amazon-store.example.com/apps/android?p="}};
  return list;
}

}  // namespace folio::store_links
