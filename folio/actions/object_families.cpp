// Particle, Image, Physics, Video and Button: operations on one engine object each.
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

class ParticleFamily : public Family {
 public:
  ParticleFamily() {
    define("playParticle", [](const Call& c) {
      if (auto* e = emitter(c)) e->start();
    });
    define("stopParticle", [](const Call& c) {
      if (auto* e = emitter(c)) e->stop();
    });
  }
  // The cast gives null for a missing object and for one that is not an emitter, so one check
  // covers both. The handle from object() is a temporary: use the pointer at once and do not store
  // it, since something else has to own the object.
  static engine::Emitter* emitter(const Call& c) {
    return dynamic_cast<engine::Emitter*>(c.object(0).get());
  }
};

class ImageFamily : public Family {
 public:
  explicit ImageFamily(Runtime& rt) {
    define("editImage", [&rt](const Call& c) {
      auto obj = c.object(0);
      if (!obj) return;
      // Each value that is given (and not false) is applied; 0 is a value.
      auto [x, y] = rt.app.ultimatePosition(c.number(1), c.number(2));
      // ultimatePosition takes both coordinates together, so it is called even when one is missing
      // and read as 0. The present() checks keep that converted 0 from being written to the
      // object.
      if (c.present(1)) obj->x = x;
      if (c.present(2)) obj->y = y;
      if (c.present(3)) obj->xScale = c.number(3);
      if (c.present(4)) obj->yScale = c.number(4);
      // The flips come after the scales and negate what is there by then: a scale of 2 with a flip
      // gives -2, and a later flip alone gives 2 again. The test is present(), so a flip argument
      // of 0 still flips; only false or no value leaves the scale alone.
      if (c.present(5)) obj->xScale = -obj->xScale;
      if (c.present(6)) obj->yScale = -obj->yScale;
      if (c.present(7)) obj->rotation = c.number(7);
    });
  }
};

class PhysicsFamily : public Family {
 public:
  explicit PhysicsFamily(Runtime& rt) {
    define("applyForce", [&rt](const Call& c) {
      if (auto body = c.object(0)) rt.engine.physics().applyForce(*body, c.number(1), c.number(2));
    });
    define("bodyType", [&rt](const Call& c) {
      if (auto body = c.object(0)) rt.engine.physics().setBodyType(*body, c.text(1));
    });
    define("invertGravity", [&rt](const Call& c) {
      if (auto body = c.object(0)) rt.engine.physics().setGravityScale(*body, c.number(1));
    });
  }
};

class VideoFamily : public Family {
 public:
  VideoFamily() {
    define("playVideo", [](const Call& c) {
      if (auto* v = video(c)) v->play();
    });
    define("pauseVideo", [](const Call& c) {
      if (auto* v = video(c)) v->pause();
    });
    define("rewindVideo", [](const Call& c) {
      if (auto* v = video(c)) v->seek(0);
    });
  }
  // Null for anything but a video, which the three operations then skip.
  static engine::Video* video(const Call& c) {
    return dynamic_cast<engine::Video*>(c.object(0).get());
  }
};

class ButtonFamily : public Family {
 public:
  ButtonFamily() {
    define("enableDisableButton", [](const Call& c) {
      auto button = c.object(0);
      if (!button) return;
      // Only false disables a button, so one that never had the field counts as enabled.
      const bool enabled = !(button->hasField("enabled") && button->field("enabled") == 0);
      // When flag(1) is on, the state is toggled and argument 2 is ignored; otherwise flag(2) is
      // the new state. For an enabled button, (true, true) gives 0 and (false, true) gives 1.
      const bool next = c.flag(1) ? !enabled : c.flag(2);
      button->setField("enabled", next ? 1 : 0);
    });
  }
};

}  // namespace

// This family works only through the object of each call, so the Runtime is not handed on.
std::shared_ptr<Family> makeParticleFamily(Runtime&) {
  return std::make_shared<ParticleFamily>();
}
std::shared_ptr<Family> makeImageFamily(Runtime& rt) {
  return std::make_shared<ImageFamily>(rt);
}
std::shared_ptr<Family> makePhysicsFamily(Runtime& rt) {
  return std::make_shared<PhysicsFamily>(rt);
}
std::shared_ptr<Family> makeVideoFamily(Runtime&) {
  return std::make_shared<VideoFamily>();
}
std::shared_ptr<Family> makeButtonFamily(Runtime&) {
  return std::make_shared<ButtonFamily>();
}

}  // namespace folio
