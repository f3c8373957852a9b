/*
 * Draws a frame's steps into horizontal bands of one surface, a call of drawBand for each band.
 * bandCuts first shares out the rows, and runScales must fill the scaled copies before the bands
 * read them as sources. Threads share the pixels and the step lists but not the surface headers:
 * clip, colour and blending are set on a header, so each band has its own for the target and for
 * each source. settleBlitters runs before the threads exist.
 */
#include "engine/sdl/render/band_frame.h"

#include <algorithm>

#include "engine/sdl/render/band_pool.h"
#include "engine/sdl/render/blend_copy.h"

namespace engine::sdl {

namespace {

// Rounds down: mul(128, 200) is 25600 / 255 = 100.
unsigned mul(unsigned a, unsigned b) {
  return a * b / 255;
}

// What SDL's software renderer does for a blended fill of 32-bit pixels with red in the third
// byte (isXrgbWords): the colour premultiplied, then over each pixel.
void blendFill(SDL_Surface* s, const SDL_Rect& r, SDL_Color c) {
  // Since mul rounds down, a channel's two parts add up to at most inva + a = 255, so no sum
  // spills into the next channel. White at alpha 128 over white gives 127 + 128 = 255, over black
  // 0 + 128 = 128.
  const unsigned a = c.a, inva = 255 - a;
  const unsigned cr = mul(c.r, a), cg = mul(c.g, a), cb = mul(c.b, a);
  const bool alpha = s->format->Amask != 0;
  for (int y = r.y; y < r.y + r.h; ++y) {
    auto* p = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + r.x;
    for (int x = 0; x < r.w; ++x, ++p) {
      const Uint32 d = *p;
      const unsigned sr = mul(inva, (d >> 16) & 0xff) + cr;
      const unsigned sg = mul(inva, (d >> 8) & 0xff) + cg;
      const unsigned sb = mul(inva, d & 0xff) + cb;
      Uint32 out = (sr << 16) | (sg << 8) | sb;
      // Without an alpha mask the top byte is left 0.
      if (alpha) out |= (mul(inva, d >> 24) + a) << 24;
      *p = out;
    }
  }
}

}  // namespace

void drawBand(SDL_Surface* band, int index, int y0, int y1, const std::vector<BandStep>& steps,
              const std::vector<SDL_Surface*>& sources, const std::vector<TurnedDraw>& turns) {
  const SDL_Rect rows{0, y0, band->w, y1 - y0};
  // Two equal cuts make a band without rows.
  if (rows.h <= 0) return;
  for (const BandStep& s : steps) {
    SDL_Rect clip{};
    if (!SDL_IntersectRect(&s.clip, &rows, &clip)) continue;
    SDL_SetClipRect(band, &clip);
    // A copy, because SDL_BlitSurface writes the clipped rectangle back and the steps are shared
    // by the bands.
    SDL_Rect dst = s.dst;
    switch (s.kind) {
      case BandStep::Kind::Copy: {
        // A copy step's sources are one header per band in a row, starting at s.sources.
        SDL_Surface* from = sources[s.sources + static_cast<std::size_t>(index)];
        // Full white and opaque changes no pixel, so blendCopy needs no colour.
        if (s.blend == SDL_BLENDMODE_BLEND && s.color.r == 255 && s.color.g == 255 &&
            s.color.b == 255 && s.color.a == 255 && canBlendCopy(*from, *band)) {
          blendCopy(*from, s.src, *band, dst);
          break;
        }
        // Set for each blit: the same header may have served an earlier step with other colours.
        SDL_SetSurfaceColorMod(from, s.color.r, s.color.g, s.color.b);
        SDL_SetSurfaceAlphaMod(from, s.color.a);
        SDL_SetSurfaceBlendMode(from, s.blend);
        SDL_Rect src = s.src;
        SDL_BlitSurface(from, &src, band, &dst);
        break;
      }
      case BandStep::Kind::Fill:
        SDL_FillRect(band, &dst,
                     SDL_MapRGBA(band->format, s.color.r, s.color.g, s.color.b, s.color.a));
        break;
      case BandStep::Kind::Turned:
        // For a turned step s.sources is an index into turns, not into sources.
        drawTurned(*band, turns[s.sources], clip.y, clip.y + clip.h);
        break;
      case BandStep::Kind::BlendFill: {
        SDL_Rect cut{};
        // blendFill writes pixels directly and knows no clip, so the rectangle is cut here.
        if (SDL_IntersectRect(&dst, &band->clip_rect, &cut)) blendFill(band, cut, s.color);
        break;
      }
    }
  }
}

// What scaleRows relies on: a plain copy between 32-bit surfaces of one format, with the part
// inside its source. Sizes up to 0xffff keep the shift by 16 within 32 bits, and `whole` must
// cover all of `into`, which also keeps -whole.x and -whole.y from being negative.
bool canScaleRows(const SDL_Surface& from, const SDL_Rect& part, const SDL_Surface& into,
                  const SDL_Rect& whole) {
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetSurfaceBlendMode(const_cast<SDL_Surface*>(&from), &blend);
  SDL_GetSurfaceColorMod(const_cast<SDL_Surface*>(&from), &r, &g, &b);
  SDL_GetSurfaceAlphaMod(const_cast<SDL_Surface*>(&from), &a);
  return from.format->format == into.format->format && from.format->BytesPerPixel == 4 &&
         !SDL_MUSTLOCK(&from) && !SDL_MUSTLOCK(&into) && blend == SDL_BLENDMODE_NONE && r == 255 &&
         g == 255 && b == 255 && a == 255 && !SDL_HasColorKey(const_cast<SDL_Surface*>(&from)) &&
         part.x >= 0 && part.y >= 0 && part.w > 0 && part.h > 0 && part.x + part.w <= from.w &&
         part.y + part.h <= from.h && part.w <= 0xffff && part.h <= 0xffff && whole.w > 0 &&
         whole.h > 0 && whole.w <= 0xffff && whole.h <= 0xffff && whole.x <= 0 && whole.y <= 0 &&
         whole.x + whole.w >= into.w && whole.y + whole.h >= into.h;
}

void scaleRows(const SDL_Surface& from, const SDL_Rect& part, SDL_Surface& into,
               const SDL_Rect& whole, int y0, int y1) {
  // Steps of 1/65536 source pixel, from the middle of the first step, as SDL counts them.
  const Uint32 stepX = (static_cast<Uint32>(part.w) << 16) / static_cast<Uint32>(whole.w);
  const Uint32 stepY = (static_cast<Uint32>(part.h) << 16) / static_cast<Uint32>(whole.h);
  // Skips the columns left of `into`. Scaling 4 pixels to 2 gives stepX = 131072 and picks source
  // pixels 1 and 3; with whole.x = -1 the first column starts at 196608, pixel 3, just as in the
  // whole copy.
  const Uint32 firstX = stepX / 2 + static_cast<Uint32>(-whole.x) * stepX;
  const auto* base = static_cast<const Uint8*>(from.pixels) + part.y * from.pitch + part.x * 4;
  for (int y = std::max(y0, 0); y < std::min(y1, into.h); ++y) {
    // Worked out from y rather than summed up row by row, so a strip starting anywhere picks the
    // same source rows as a single pass.
    const Uint32 atY = stepY / 2 + static_cast<Uint32>(y - whole.y) * stepY;
    const auto* row = reinterpret_cast<const Uint32*>(base + (atY >> 16) * from.pitch);
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(into.pixels) + y * into.pitch);
    Uint32 atX = firstX;
    for (int x = 0; x < into.w; ++x, atX += stepX) out[x] = row[atX >> 16];
  }
}

void runScales(std::vector<PendingScale>& scales, BandPool* pool) {
  if (scales.empty()) return;
  // Each copy in strips of rows, one for each band, so that a single large one is shared too;
  // one that only SDL can scale goes whole to one band.
  const int n = pool ? pool->bands() : 1;
  auto scale = [&](int band) {
    for (std::size_t i = 0; i < scales.size(); ++i) {
      PendingScale& p = scales[i];
      if (canScaleRows(*p.from, p.part, *p.into, p.whole)) {
        const long h = p.into->h;
        // The strips meet without gap or overlap: 10 rows in 4 bands are cut at 0, 2, 5, 7 and 10.
        scaleRows(*p.from, p.part, *p.into, p.whole, static_cast<int>(h * band / n),
                  static_cast<int>(h * (band + 1) / n));
      } else if (i % static_cast<std::size_t>(n) == static_cast<std::size_t>(band)) {
        SDL_BlitScaled(p.from, &p.part, p.into, &p.whole);
      }
    }
  };
  if (n > 1)
    pool->run(scale);
  else
    scale(0);
  // Frees the headers alone; the scaled pixels stay in memory for the copy steps that still read
  // them.
  for (PendingScale& p : scales) {
    SDL_FreeSurface(p.from);
    SDL_FreeSurface(p.into);
  }
  scales.clear();
}

// Returns n + 1 rows, band i going from cut i up to but not including cut i + 1.
std::vector<int> bandCuts(const std::vector<SDL_Rect>& areas, int height, int n) {
  // The width drawn on each row, as the changes from row to row.
  std::vector<long> change(static_cast<std::size_t>(height) + 1, 0);
  long total = 0;
  for (const SDL_Rect& r : areas) {
    const int y0 = std::clamp(r.y, 0, height), y1 = std::clamp(r.y + r.h, 0, height);
    if (y1 <= y0 || r.w <= 0) continue;
    // An area of width 10 on rows 2 to 4 adds 10 at row 2 and takes it off at row 5; the extra
    // last entry serves areas that reach the bottom.
    change[static_cast<std::size_t>(y0)] += r.w;
    change[static_cast<std::size_t>(y1)] -= r.w;
    total += static_cast<long>(r.w) * (y1 - y0);
  }
  std::vector<int> cuts = {0};
  long width = 0, drawn = 0;
  for (int y = 0; y < height && static_cast<int>(cuts.size()) < n; ++y) {
    width += change[static_cast<std::size_t>(y)];
    drawn += width;
    // Cut i comes after the first row where at least i/n of the total is drawn. For 8 rows of
    // width 10 and n = 2, row 3 brings 40 of 80, so the cut is 4. One heavy row may pass several
    // shares and repeat a cut; with nothing drawn the inner cuts are all 1.
    while (static_cast<int>(cuts.size()) < n && drawn * n >= total * static_cast<long>(cuts.size()))
      cuts.push_back(y + 1);
  }
  while (static_cast<int>(cuts.size()) <= n) cuts.push_back(height);
  cuts.back() = height;
  return cuts;
}

// Blits a tiny surface in each blend mode, with and without colour and alpha changes, while one
// thread runs, so that what SDL sets up on a first blit is there before the bands blit at once.
void settleBlitters(Uint32 format) {
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, format);
  // If either surface could not be made the blits are skipped; SDL_FreeSurface accepts null.
  if (src && dst) {
    SDL_FillRect(dst, nullptr, 0);
    for (const SDL_BlendMode mode : {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD})
      for (const Uint8 mod : {Uint8{255}, Uint8{128}}) {
        SDL_SetSurfaceBlendMode(src, mode);
        SDL_SetSurfaceColorMod(src, mod, 255, 255);
        SDL_SetSurfaceAlphaMod(src, mod);
        SDL_BlitSurface(src, nullptr, dst, nullptr);
      }
  }
  SDL_FreeSurface(src);
  SDL_FreeSurface(dst);
}

}  // namespace engine::sdl
