// The content area every page is laid out on (landscape).
#pragma once

namespace engine {

constexpr double kContentWidth = 2048;
constexpr double kContentHeight = 1536;

}  // namespace engine
