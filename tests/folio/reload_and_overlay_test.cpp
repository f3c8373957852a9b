// The reload scene through reloadPage and setLanguage, the cut-scene, and the spinner overlay
// above the pages; commands are action lists raised by taps.
#include <gtest/gtest.h>

#include "engine/base/content.h"
#include "folio/actions/language_family.h"
#include "folio/extlib/spinner.h"
#include "read_along_rig.h"

using namespace readalong;

namespace {

// The text objects a scene's view holds directly.
std::vector<engine::Text*> textsOf(engine::Scene& scene) {
  std::vector<engine::Text*> out;
  if (!scene.view()) return out;
  for (const auto& c : scene.view()->children())
    if (c->kind() == engine::DisplayObject::Kind::Text)
      out.push_back(static_cast<engine::Text*>(c.get()));
  return out;
}

void expectCentredWhite48(const engine::Text& t, const std::string& words) {
  EXPECT_EQ(t.text(), words);
  EXPECT_EQ(t.size(), 48);
  EXPECT_EQ(engine::fontFile(t.font()), engine::fontFile(engine::kSystemFont));
  EXPECT_EQ(t.color.r + t.color.g + t.color.b, 3);
  const engine::Box b = t.contentBounds();
  EXPECT_NEAR((b.left + b.right) / 2, engine::kContentWidth / 2, 1e-9);
  EXPECT_NEAR((b.top + b.bottom) / 2, engine::kContentHeight / 2, 1e-9);
  EXPECT_GT(b.width(), 100);
}

}  // namespace

TEST(ReloadScene, ShowsReloadingForAQuarterSecondAndRebuildsThePage) {
  Rig rig;
  rig.press("add");  // a sentence block and its timer on the page
  auto oldView = std::weak_ptr<engine::Group>(rig.ui().view());
  const std::size_t children = rig.ui().view()->numChildren();
  const std::size_t from = rig.trace.size();
  rig.press("reload");
  EXPECT_EQ(rig.count("enter page_reload - 0", from), 1);
  EXPECT_EQ(rig.count("timer cancel timer_ss1", from), 1);
  EXPECT_EQ(rig.rt->app.reloadCanvas, 0);
  rig.wait(20);
  auto& scenes = rig.h.engine->scenes();
  engine::Scene* reload = scenes.find("page_reload");
  ASSERT_TRUE(reload);
  auto texts = textsOf(*reload);
  ASSERT_EQ(texts.size(), 1u);
  expectCentredWhite48(*texts[0], "reloading..");
  rig.wait(240);
  EXPECT_EQ(scenes.current(), "page_reload");
  EXPECT_EQ(rig.count("console reload", from), 0);
  rig.wait(100);
  EXPECT_EQ(rig.count("console reload views.page01Scene", from), 1);
  EXPECT_EQ(scenes.current(), "views.page01Scene");
  // Rebuilt: a fresh view without the block, and the reload scene gone once the page is shown.
  EXPECT_TRUE(oldView.expired());
  EXPECT_EQ(rig.ui().view()->numChildren(), children - 1);
  EXPECT_EQ(rig.count("scene views.page01Scene destroy", from), 1);
  EXPECT_EQ(rig.count("scene views.page01Scene create", from), 1);
  EXPECT_EQ(rig.count("scene page_reload destroy", from), 1);
  EXPECT_FALSE(reload->created());

  // The rebuilt page works, and a second reload goes the same way.
  rig.press("reload");
  rig.wait(400);
  EXPECT_EQ(rig.count("console reload views.page01Scene", from), 2);
  EXPECT_EQ(scenes.current(), "views.page01Scene");
}

TEST(LanguageFamily, ReloadsEverySecondCallWithTheReloadFlag) {
  struct Case {
    const char* calls;  // r: with the reload flag, p: without
    const char* reloads;
  };
  for (const Case c :
       {Case{"rrr", "101"}, Case{"rpr", "101"}, Case{"prr", "010"}, Case{"rrrr", "1010"}}) {
    SCOPED_TRACE(c.calls);
    Rig rig;
    std::string got;
    for (const char* k = c.calls; *k; ++k) {
      const std::size_t from = rig.trace.size();
      rig.press(*k == 'r' ? "lang" : "plain");
      EXPECT_EQ(rig.rt->app.lang, *k == 'r' ? "fr" : "es");
      got += rig.count("enter page_reload", from) ? '1' : '0';
      rig.wait(500);
      EXPECT_EQ(rig.h.engine->scenes().current(), "views.page01Scene");
    }
    EXPECT_EQ(got, c.reloads);
  }
}

TEST(CutScene, ShowsLoadingAndNothingElse) {
  Rig rig;
  rig.rt->requireFolio("extlib/page_cutscene");
  auto& scenes = rig.h.engine->scenes();
  scenes.gotoScene("page_cutscene");
  rig.wait(1000);
  EXPECT_EQ(scenes.current(), "page_cutscene");
  auto texts = textsOf(*scenes.find("page_cutscene"));
  ASSERT_EQ(texts.size(), 1u);
  expectCentredWhite48(*texts[0], "loading..");
}

TEST(Spinner, OneOverlayAboveThePagesThatTakesEveryTapUntilRemoved) {
  Rig rig;
  auto& overlay = rig.h.engine->overlays();
  rig.press("spin");
  rig.press("spin");  // already shown: no second overlay
  ASSERT_EQ(overlay.numChildren(), 1u);
  auto group = std::static_pointer_cast<engine::Group>(overlay.children()[0]);
  ASSERT_EQ(group->numChildren(), 3u);
  auto& panel = static_cast<engine::Rect&>(*group->children()[0]);
  auto& text = static_cast<engine::Text&>(*group->children()[1]);
  auto& square = static_cast<engine::Rect&>(*group->children()[2]);
  EXPECT_EQ(panel.width(), 360);
  EXPECT_EQ(panel.height(), 600);
  EXPECT_EQ(panel.fill.a, 0.75);
  EXPECT_EQ(text.text(), "Contacting example.org...");
  EXPECT_EQ(text.size(), 18);
  const engine::Box t = text.contentBounds();
  EXPECT_NEAR((t.top + t.bottom) / 2, engine::kContentHeight / 2 - 20, 1e-9);
  EXPECT_EQ(square.width(), 35);
  EXPECT_EQ(square.fill.r, 0.25);
  // Eased in and out: slow at first, half a turn at half time, slow again at the end.
  rig.wait(1000);
  EXPECT_NEAR(square.rotation, 45, 2);
  rig.wait(1000);
  EXPECT_NEAR(square.rotation, 180, 1);
  rig.wait(1000);
  EXPECT_NEAR(square.rotation, 315, 2);
  rig.wait(1100);
  EXPECT_LT(square.rotation, 20);  // the next turn began again from 0

  // The panel takes the tap that would reach the page's button under it.
  rig.h.engine->tap(1024, 900);
  EXPECT_EQ(rig.ui().object("marker")->alpha, 0);

  // Above the next page too.
  rig.press("away");
  rig.wait(100);
  EXPECT_EQ(rig.rt->shownPageNumber(), 2);
  EXPECT_EQ(rig.h.engine->stage().children().back().get(), &overlay);
  EXPECT_EQ(overlay.numChildren(), 1u);
  rig.press("back");
  rig.wait(100);

  std::size_t from = rig.trace.size();
  rig.press("unspin");
  EXPECT_EQ(rig.count("console spinner.remove", from), 1);
  EXPECT_EQ(overlay.numChildren(), 0u);
  rig.h.engine->tap(1024, 900);
  EXPECT_EQ(rig.ui().object("marker")->alpha, 1);
  // Removing what is not shown only says so.
  from = rig.trace.size();
  rig.press("unspin");
  EXPECT_EQ(rig.count("console spinner.remove", from), 1);
  EXPECT_EQ(rig.count("console", from), 1);

  // An overlay made with a host of its own names it when shown without one.
  auto own = rig.rt->modules.require<folio::SpinnerModule>("extlib/spinner")->make("tunevale.test");
  own->show();
  ASSERT_EQ(overlay.numChildren(), 1u);
  EXPECT_EQ(static_cast<engine::Text&>(*own->group()->children()[1]).text(),
            "Contacting tunevale.test...");
  own->remove();
  EXPECT_EQ(overlay.numChildren(), 0u);
}
