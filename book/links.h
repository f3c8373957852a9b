// Web addresses that the credits page opens, and the store listing of the promotion pages. The
// hosts and names are placeholders for the maker's own; the paths and queries that the pages rely
// on are kept.
#pragma once

namespace book::links {

// The maker's apps, always asked for in English.
inline constexpr const char kAllApps[] = "https://www.example.com/apps/?lang=en";
// The maker's card game, always asked for in English.
inline constexpr const char kCardGame[] = "https://www.example.com/card-game/?lang=en";
inline constexpr const char kHome[] = "https://www.example.com";
inline constexpr const char kTwitter[] = "https://twitter.example.com/maker";
inline constexpr const char kFacebook[] = "https://facebook.example.com/maker";
inline constexpr const char kInstagram[] = "https://instagram.example.com/maker";
// The maker's video channel: "/c/" and the channel name.
inline constexpr const char kYouTube[] = "https://youtube.example.com/c/maker";
// The store listing of the maker's other app, which both promotion pages offer.
inline constexpr const char kStoreListing[] = "https://store.example.com/apps/maker-other-app";

}  // namespace book::links
