/*
 * Keeps a stack of alerts and shows only the newest, appending its items after the page's so that
 * it lies on top. Drawing and pointer input both call layout with the output's size and the button
 * count, so what is hit is what was drawn. A click closes the alert at once but only queues its
 * callback, which runs when deliver is called. Texts become pictures through SDL_ttf and stay
 * cached until addItems finds no alert open.
 */
#include "engine/sdl/sdl_alert.h"

#include <SDL_ttf.h>

#include "engine/base/content.h"
#include "engine/codecs/asset_rwops.h"
#include "engine/scene/text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::sdl {

namespace {

bool inside(const SDL_Rect& r, int x, int y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// An item over `area` of the output, which `toContent` maps to the content area.
DrawItem over(const Affine& toContent, const SDL_Rect& area) {
  DrawItem item;
  item.toContent = toContent * Affine::translate(area.x, area.y);
  item.width = area.w;
  item.height = area.h;
  return item;
}

void fill(std::vector<DrawItem>& items, const Affine& toContent, const SDL_Rect& area,
          SDL_Color c) {
  DrawItem item = over(toContent, area);
  item.color = {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1};
  item.alpha = c.a / 255.0;
  items.push_back(std::move(item));
}

// A border `width` pixels wide inside the area's edge.
void frame(std::vector<DrawItem>& items, const Affine& toContent, const SDL_Rect& a, SDL_Color c,
           int width) {
  // Half the area at most, so that opposite strips never overlap. The side strips also leave out
  // the corners, which would otherwise be filled twice: with a border of 2 on a height of 50 they
  // are 46 tall.
  const int w = std::min(width, a.w / 2), h = std::min(width, a.h / 2);
  fill(items, toContent, {a.x, a.y, a.w, h}, c);
  fill(items, toContent, {a.x, a.y + a.h - h, a.w, h}, c);
  fill(items, toContent, {a.x, a.y + h, w, a.h - 2 * h}, c);
  fill(items, toContent, {a.x + a.w - w, a.y + h, w, a.h - 2 * h}, c);
}

}  // namespace

// One font file at one size for each weight, opened when first drawn.
struct AlertBox::Fonts {
  // Set once TTF_Init has succeeded, so that the destructor calls TTF_Quit only to match it.
  bool ready = false;
  bool missing = false;
  std::string regularFile, boldFile;
  TTF_Font* regular = nullptr;
  TTF_Font* bold = nullptr;
  int regularSize = 0, boldSize = 0;

  ~Fonts() {
    // The fonts must close before TTF_Quit shuts the library down.
    if (regular) TTF_CloseFont(regular);
    if (bold) TTF_CloseFont(bold);
    if (ready) TTF_Quit();
  }
  TTF_Font* at(int size, bool wantBold) {
    TTF_Font*& font = wantBold ? bold : regular;
    int& has = wantBold ? boldSize : regularSize;
    if (font && has == size) return font;
    if (font) TTF_CloseFont(font);
    SDL_RWops* rw = openAssetRWops(wantBold ? boldFile : regularFile);
    // The 1 hands the stream over to SDL_ttf, which closes it. A failed open leaves null, so the
    // next call tries again.
    font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    has = size;
    return font;
  }
};

AlertBox::AlertBox() : fonts_(std::make_unique<Fonts>()) {}
// Defined here because the unique_ptr can delete Fonts only where the type is complete.
AlertBox::~AlertBox() = default;

AlertBox::Layout AlertBox::layout(int w, int h, int buttons) {
  // Sized for a 1024 x 768 output and scaled with the output, never wider than it.
  const double s = std::max(0.25, std::min(w / 1024.0, h / 768.0));
  auto px = [s](double v) { return static_cast<int>(std::lround(v * s)); };
  Layout l;
  // An alert without buttons is sized as if it had one, while the loop below still adds none.
  const int n = std::max(1, buttons);
  const int buttonW = px(150), buttonH = px(56), gap = px(24);
  const int boxW = std::max(px(460), n * buttonW + (n + 1) * gap), boxH = px(230);
  l.box = {(w - boxW) / 2, (h - boxH) / 2, boxW, boxH};
  l.title = {l.box.x + gap, l.box.y + px(20), boxW - 2 * gap, px(44)};
  l.message = {l.box.x + gap, l.box.y + px(72), boxW - 2 * gap, px(44)};
  // On 1024 x 768 with two buttons the box is 460 wide at x = 282 and the row is 324, so the
  // buttons start at 350 and 524.
  const int rowW = n * buttonW + (n - 1) * gap;
  for (int i = 0; i < buttons; ++i)
    l.buttons.push_back({l.box.x + (boxW - rowW) / 2 + i * (buttonW + gap),
                         l.box.y + boxH - px(24) - buttonH, buttonW, buttonH});
  l.titleSize = px(30);
  l.textSize = px(22);
  return l;
}

int AlertBox::show(const std::string& title, const std::string& message,
                   const std::vector<std::string>& buttons, std::function<void(int)> onClick) {
  const int id = nextId_++;
  alerts_.push_back({id, title, message, buttons, std::move(onClick), 0});
  return id;
}

void AlertBox::cancel(int id) {
  // Finds the alert anywhere in the stack; an unknown id changes nothing. The callback is dropped
  // uncalled, but an answer already queued is still delivered.
  std::erase_if(alerts_, [&](const Alert& a) { return a.id == id; });
}

bool AlertBox::pointer(int x, int y, bool down, int outputW, int outputH) {
  if (alerts_.empty()) return false;
  Alert& top = alerts_.back();
  const Layout l = layout(outputW, outputH, static_cast<int>(top.buttons.size()));
  // 1-based like `pressed`, so that 0 can mean no button.
  int over = 0;
  for (std::size_t i = 0; i < l.buttons.size(); ++i)
    if (inside(l.buttons[i], x, y)) over = static_cast<int>(i) + 1;
  if (down) {
    top.pressed = over;
  } else {
    if (over != 0 && over == top.pressed) {
      // Queued rather than called: a callback may open or cancel alerts, which would change
      // alerts_ while `top` still refers into it. The callback is moved out before pop_back
      // destroys its alert.
      answers_.push_back({over, std::move(top.onClick)});
      alerts_.pop_back();
    } else {
      top.pressed = 0;
    }
  }
  return true;
}

bool AlertBox::backKey(bool down) {
  if (alerts_.empty()) return false;
  // Closing this way queues no answer, so the alert's callback never runs.
  if (!down) alerts_.pop_back();
  return true;
}

void AlertBox::deliver(const std::function<void(const std::function<void()>&)>& run) {
  // Swapped out first, so that answers queued while the callbacks run wait for the next call
  // instead of changing the list being walked.
  std::vector<Answer> now;
  now.swap(answers_);
  for (auto& a : now)
    if (a.onClick) run([&] { a.onClick(a.button); });
}

PictureHandle AlertBox::textPicture(const std::string& s, int size, bool bold) {
  if (fonts_->missing || s.empty()) return nullptr;
  const auto key = std::make_tuple(s, size, bold);
  // A null picture counts as found too, so a text that failed is not tried again until the cache
  // is cleared.
  if (const auto made = texts_.find(key); made != texts_.end()) return made->second;
  if (!fonts_->ready) {
    // The engine's system font, as its text objects use it.
    fonts_->regularFile = fontFile(kSystemFont);
    fonts_->boldFile = fontFile(kSystemFontBold);
    if (fonts_->boldFile.empty()) fonts_->boldFile = fonts_->regularFile;
    if (fonts_->regularFile.empty() || TTF_Init() != 0) {
      // Stops every later attempt, so the console is told once.
      fonts_->missing = true;
      if (console) console("alerts show no text: no font (fonts-dejavu-core) or no SDL_ttf");
      return nullptr;
    }
    fonts_->ready = true;
  }
  TTF_Font* font = fonts_->at(std::max(6, size), bold);
  SDL_Surface* drawn =
      font ? TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{30, 30, 30, 255}) : nullptr;
  SDL_Surface* rgba = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
  PictureHandle made;
  if (rgba && SDL_LockSurface(rgba) == 0) {
    auto p = std::make_shared<Picture>();
    p->width = rgba->w;
    p->height = rgba->h;
    // Copied row by row, as a surface's pitch may be wider than the w * 4 bytes of a packed row.
    p->rgba.resize(p->bytes());
    for (int y = 0; y < rgba->h; ++y)
      std::memcpy(&p->rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                  static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                  static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    made = p;
  }
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(drawn);
  texts_[key] = made;
  return made;
}

void AlertBox::text(std::vector<DrawItem>& items, const Affine& toContent, const std::string& s,
                    int size, bool bold, const SDL_Rect& area) {
  const PictureHandle picture = textPicture(s, size, bold);
  // An empty text or a failed one adds no item, and past this point the picture is there to divide
  // by its width.
  if (!picture) return;
  // Centred in the area; a text too wide is scaled down to fit.
  const double k = std::min(1.0, static_cast<double>(area.w) / picture->width);
  const int w = static_cast<int>(picture->width * k), h = static_cast<int>(picture->height * k);
  DrawItem item = over(toContent, {area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h});
  item.picture = picture;
  item.srcW = picture->width;
  item.srcH = picture->height;
  items.push_back(std::move(item));
}

void AlertBox::addItems(std::vector<DrawItem>& items, int w, int h) {
  if (alerts_.empty()) {
    // Frees the text pictures on the first frame without an alert.
    texts_.clear();
    return;
  }
  if (w <= 0 || h <= 0) return;
  const Affine toContent = Affine::scale(kContentWidth / w, kContentHeight / h);
  const Alert& top = alerts_.back();
  const Layout l = layout(w, h, static_cast<int>(top.buttons.size()));
  // A tenth of the text size, so 22 gives 2, but at least one pixel, as 6 / 10 would give 0.
  const int border = std::max(1, l.textSize / 10);
  fill(items, toContent, {0, 0, w, h}, {0, 0, 0, 120});  // the page dimmed behind
  fill(items, toContent, l.box, {250, 250, 250, 255});
  frame(items, toContent, l.box, {60, 60, 60, 255}, border);
  text(items, toContent, top.title, l.titleSize, true, l.title);
  text(items, toContent, top.message, l.textSize, false, l.message);
  for (std::size_t i = 0; i < l.buttons.size(); ++i) {
    const bool held = top.pressed == static_cast<int>(i) + 1;
    fill(items, toContent, l.buttons[i],
         held ? SDL_Color{150, 190, 235, 255} : SDL_Color{205, 225, 245, 255});
    frame(items, toContent, l.buttons[i], {60, 60, 60, 255}, border);
    text(items, toContent, top.buttons[i], l.textSize, true, l.buttons[i]);
  }
}

}  // namespace engine::sdl
