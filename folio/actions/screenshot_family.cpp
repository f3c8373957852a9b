// Screenshot: hands a capture to the screen-capture service, and, on an author's machine,
// saves numbered pictures of an object with a script that assembles them into animations.
#include <mstch/mstch.hpp>

#include <filesystem>

#include "engine/assets/asset_file.h"
#include "engine/base/format.h"
#include "engine/draw/picture_of.h"
#include "engine/pictures/picture.h"
#include "folio/actions/family_makers.h"
#include "folio/runtime.h"

namespace folio {

namespace {

namespace fs = std::filesystem;

// Turns the animation records into the list the script template loops over. Numbers go in as text
// made by engine::num, so the script shows them in that form.
mstch::array records(const std::vector<AnimationRecord>& list) {
  mstch::array out;
  for (const auto& r : list)
    out.push_back(mstch::map{{"fileName", r.fileName},
                             {"fps", engine::num(r.fps)},
                             {"delay", engine::num(r.delay)},
                             {"loop", engine::num(r.loop)}});
  return out;
}

// Reads a whole asset in chunks of 16384 bytes. On failure it returns nothing and sets `error` to
// the file's shown name with the reason; on success `error` is left untouched.
std::optional<std::string> readWhole(const std::string& path, std::string& error) {
  std::string why;
  std::FILE* in = engine::openAssetStream(path, &why);
  if (!in) {
    error = engine::shownName(path) + ": " + why;
    return std::nullopt;
  }
  std::string text;
  char buf[1 << 14];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, n);
  // The error flag has to be read before fclose, which ends the stream. A read that broke off
  // midway counts as a failure, so a half-read template is never rendered.
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) {
    error = engine::shownName(path) + ": cannot be read";
    return std::nullopt;
  }
  return text;
}

// Offers two commands: one passes its arguments to the capture service, the other records an
// object on a timer and then writes the assembly script. The escape function set in the
// constructor is global to mstch, so creating this family turns escaping off for every later mstch
// render in the process.
class ScreenshotFamily : public Family {
 public:
  explicit ScreenshotFamily(Runtime& rt) : rt_(rt) {
    // The script is a shell or batch file, not a web page: values go in as they are.
    mstch::config::escape = [](const std::string& s) { return s; };
    // Starts with empty animation lists; writeScript adds to them as recordings are made.
    rt_.app.asmModel = AsmModel{rt.engine.system().folders().documents, rt.app.folioDir, {}, {}};
    define("takeScreenShot", [this](const Call& c) {
      // Without a capture service the command does nothing.
      if (rt_.app.screenshot) rt_.app.screenshot->takeScreenShot(c.args);
    });
    define("saveToFile", [this](const Call& c) {
      saveToFile(c.number(0), c.object(1), c.text(2), static_cast<int>(c.number(3)));
    });
  }

  void saveToFile(double intervalMs, const engine::DisplayHandle& object,
                  const std::string& baseName, int frames) {
    // Outside the simulator the command ends here, with no timer and no files.
    if (rt_.engine.system().info().environment != "simulator") return;
    if (frames < 1) return;  // the engine's timers take 0 times for without end
    // The counter is shared so that it keeps its value from one firing to the next. It starts at
    // 1, so base name "cat" gives cat_1.png, then cat_2.png.
    auto counter = std::make_shared<int>(1);
    // The timer holds the object weakly: if the object goes away during a recording, the remaining
    // firings save no picture but still count.
    engine::WeakDisplay weak = object;
    // Being in the application's timer registry, a recording also ends when all timers are
    // cancelled, as happens when a page hides.
    rt_.app.startTimer(
        "scrnRecord", intervalMs,
        [this, counter, weak, baseName, frames, intervalMs] {
          if (auto obj = weak.lock()) {
            const std::string file =
                rt_.documentsPath(baseName + "_" + std::to_string(*counter) + ".png");
            const engine::WriteResult written =
                engine::savePngFile(engine::pictureOf(*obj), file, engine::WriteTo::ownFile);
            if (!written)
              rt_.engine.print("File error: could not write " + engine::shownName(file) + ": " +
                               written.failure);
          }
          *counter += 1;
          if (*counter == frames) writeScript(baseName, intervalMs);
        },
        frames);
  }

 private:
  void writeScript(const std::string& baseName, double intervalMs) {
    if (!rt_.app.asmModel) rt_.app.asmModel = AsmModel{};
    AsmModel& model = *rt_.app.asmModel;
    // The delay is a tenth of the interval: 200 ms gives 20. The same record serves both lists.
    const AnimationRecord record{baseName, 5, intervalMs / 10, 0};
    // The records stay in the model for the whole run, so each script lists all animations
    // recorded so far, not just the latest.
    model.APNG.push_back(record);
    model.AGIF.push_back(record);
    const std::string name =
        rt_.engine.system().info().platform == "win32" ? "assemble.bat" : "assemble.command";
    std::string error;
    auto text = readWhole(rt_.resourcePath(name), error);
    if (!text) {
      rt_.engine.print("File error: " + error);
      return;
    }
    const mstch::map context{{"sandboxPath", model.sandboxPath},
                             {"projPath", model.projPath},
                             {"APNG", records(model.APNG)},
                             {"AGIF", records(model.AGIF)}};
    std::string script = mstch::render(*text, context);
    // Drops the carriage return of each line end, so "a\r\nb" becomes "a\nb". This is done for the
    // batch file too.
    for (std::size_t at; (at = script.find("\r\n")) != std::string::npos;) script.erase(at, 1);
    // With an empty folder the target below would be a bare file name, landing in whatever the
    // working directory is.
    if (rt_.app.folioDir.empty()) {
      rt_.engine.print("File error: no project folder is set");
      return;
    }
    fs::path project = fs::path(rt_.app.folioDir).lexically_normal();
    if (!project.has_filename()) project = project.parent_path();  // "dir/" is "dir"
    // The script goes beside the project folder, not into it: "/work/book/" gives
    // "/work/assemble.command". With the trailing slash kept, parent_path would only strip the
    // slash and the script would land inside the project.
    const fs::path target = project.parent_path() / name;
    const engine::WriteResult written =
        engine::writeFile(target.string(), script, engine::WriteTo::ownFile);
    if (!written)
      rt_.engine.print("File error: " + engine::shownName(target.string()) + ": " +
                       written.failure);
  }

  Runtime& rt_;
};

}  // namespace

std::shared_ptr<Family> makeScreenshotFamily(Runtime& rt) {
  return std::make_shared<ScreenshotFamily>(rt);
}

}  // namespace folio
