// The layer makers give each layer the name that carries its kind.
#include <gtest/gtest.h>

#include "book/build.h"

namespace {

TEST(Build, NamesCarryTheKind) {
  using V = folio::ButtonLayer::Variant;
  // Picture, button and tween names begin with the object's name, while pageTap, sound, group and
  // timer names begin with page_ and then the kind.
  const struct {
    folio::Layer layer;
    const char* name;
  } cases[] = {
      {book::image("fondo_agua", {}), "fondo_agua_image_"},
      {book::rect("backwhite", {}), "backwhite_vector_"},
      {book::sprite("n_violin", {}), "n_violin_spritesheet_"},
      {book::button("id_en", "but_goEN", {}), "id_en_button_but_goEN"},
      {book::binding("n_violin", "but_10violin"), "n_violin_button_but_10violin"},
      {book::pageTap("box_padres"), "page_button_box_padres"},
      {book::sound("violin", {}), "page_audio_violin"},
      {book::tween("id_en", "zoom_EN", {}), "id_en_anim_zoom_EN"},
      {book::group("gp_controlparental", {"text_adultos", "naranja"}),
       "page_group_gp_controlparental"},
      {book::timer("timer_disapp", {}), "page_timer_timer_disapp"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.layer.name, c.name);

  // The indices here are rows of the table above: 3 is button, 4 is binding and 5 is pageTap. A
  // row inserted before them would point these checks at another maker, and std::get throws when
  // the layer is not a button.
  const auto& bound = std::get<folio::ButtonLayer>(cases[4].layer.data);
  EXPECT_EQ(bound.variant, V::Binding);
  EXPECT_EQ(bound.object, "n_violin");
  EXPECT_EQ(std::get<folio::ButtonLayer>(cases[5].layer.data).variant, V::PageWide);
  EXPECT_EQ(std::get<folio::ButtonLayer>(cases[3].layer.data).variant, V::Image);
}

}  // namespace
