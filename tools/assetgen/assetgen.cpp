#include "tools/assetgen/assetgen.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>

#include "common/jpeg_file.h"
#include "common/plan.h"
#include "engine/base/format.h"
#include "tools/assetgen/clearance.h"
#include "tools/assetgen/mp3_file.h"
#include "tools/assetgen/painting.h"
#include "tools/assetgen/picture_file.h"
#include "tools/assetgen/tone.h"

namespace fs = std::filesystem;

namespace assetgen {

namespace {

// One file to make: where it goes and how its bytes are made.
struct Task {
  std::string path;  // relative to the resource folder
  std::string detail;
  std::function<encoded::Encoded()> encode;
};

std::string sizeText(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

std::string secondsText(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f s", ms / 1000);
  return text;
}

std::string pictureDetail(const asset_plan::PictureJob& job) {
  return std::string(asset_plan::kindName(job.kind)) + " " + sizeText(job.width, job.height);
}

std::string sheetDetail(const asset_plan::SheetJob& job) {
  return "sheet " + sizeText(job.width, job.height) + ", " + std::to_string(job.frames.size()) +
         " frames";
}

// Both kinds of assets sound alike; only how the samples are written differs.
using Mp3Encoder = encoded::Encoded (*)(const std::vector<float>&);

void addSoundTasks(std::vector<Task>& tasks, const asset_plan::Plan& plan, Mp3Encoder encode) {
  for (const asset_plan::SoundJob& job : plan.sounds) {
    tasks.push_back({asset_plan::kSoundFolder + job.file,
                     std::string(sound_role::roleName(job.role)) + ", " + secondsText(job.lengthMs),
                     [job, encode] {
                       const auto samples =
                           static_cast<std::size_t>(std::lround(job.lengthMs * kSoundRate / 1000));
                       return encode(renderSound(job.file, job.role, samples, kSoundRate));
                     }});
  }
}

std::vector<Task> realKindTasks(const asset_plan::Plan& plan) {
  std::vector<Task> tasks;
  for (const asset_plan::PictureJob& job : plan.pictures) {
    tasks.push_back({asset_plan::kImageFolder + job.file, pictureDetail(job), [job] {
                       if (job.kind == asset_plan::PictureKind::Cutout)
                         return pixelsPng(paintCutouts(job.width, job.height, job.file, {}));
                       if (jpeg_file::jpegName(job.file))
                         return pixelsJpeg(paintPhoto(job.width, job.height, job.file));
                       return pixelsPng(paintBackground(job.width, job.height, job.file));
                     }});
  }
  for (const asset_plan::SheetJob& job : plan.sheets) {
    tasks.push_back({asset_plan::kSpriteFolder + job.file, sheetDetail(job), [job] {
                       return pixelsPng(paintCutouts(job.width, job.height, job.file,
                                                     asset_plan::distinctFrames(job.frames)));
                     }});
  }
  addSoundTasks(tasks, plan, stereoMp3Bytes);
  return tasks;
}

std::vector<Task> tasksFor(const std::vector<folio::PageData>& pages,
                           const asset_plan::Plan& plan) {
  std::vector<Task> tasks;
  auto buttons = buttonsUnderCutouts(pages, plan);
  for (const asset_plan::PictureJob& job : plan.pictures) {
    tasks.push_back(
        {asset_plan::kImageFolder + job.file, pictureDetail(job),
         [job, clear = std::move(buttons[job.file])] {
           const std::vector<std::string> lines{job.object, job.file,
                                                "page " + std::to_string(job.page)};
           const Canvas picture = job.kind == asset_plan::PictureKind::Cutout
                                      ? drawCutout(job.width, job.height, job.file, lines, clear)
                                      : drawCard(job.width, job.height, job.file, lines);
           return jpeg_file::jpegName(job.file) ? canvasJpeg(picture) : canvasPng(picture);
         }});
  }
  for (const asset_plan::SheetJob& job : plan.sheets) {
    tasks.push_back({asset_plan::kSpriteFolder + job.file, sheetDetail(job), [job] {
                       return canvasPng(drawSheet(job.width, job.height, job.file, job.frames));
                     }});
  }
  addSoundTasks(tasks, plan, mp3Bytes);
  return tasks;
}

// What a lookup of a name found: the name there (a link that leads nowhere too: that is
// somebody's file), missing, or neither, told why: only "no such file" is missing, and a name
// that cannot be looked up (a folder above it that may not be searched, a loop of links, a name
// too long) is neither, lest every file be taken as there and none made.
struct Lookup {
  bool present = false;
  std::string error;
};

Lookup lookUp(const fs::path& p, bool followLinks) {
  struct stat st {};
  if ((followLinks ? ::stat(p.c_str(), &st) : ::lstat(p.c_str(), &st)) == 0) return {true, {}};
  if (errno == ENOENT) return {};
  return {false, "cannot be looked up: " + std::string(std::strerror(errno))};
}

// Made whole or not at all, so that a run that stops half-way leaves no half-made file that a
// later run would take for a finished one; whatever appeared under the name meanwhile is kept.
std::string writeWhole(const Task& task, const fs::path& target) {
  const encoded::Encoded encoded = task.encode();
  if (!encoded.error.empty()) return encoded.error;
  const engine::WriteResult made = engine::createFile(target.string(), encoded.bytes);
  return made ? std::string() : "could not be written: " + made.failure;
}

// Runs fn(0) .. fn(n - 1) on a few threads.
void runAll(std::size_t n, const std::function<void(std::size_t)>& fn) {
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < n; i = next++) fn(i);
  };
  std::vector<std::jthread> pool;
  for (std::size_t t = 1; t < std::min(threads, n); ++t) pool.emplace_back(work);
  work();
}

}  // namespace

Report generate(const std::vector<folio::PageData>& pages, const std::string& resourceDir,
                Style style) {
  const asset_plan::Plan plan = asset_plan::planAssets(pages);
  Report report;
  report.notes = plan.notes;
  report.errors = plan.errors;
  // A folder that cannot be looked into is one line, not one for each of its files.
  if (const Lookup folder = lookUp(resourceDir, true); !folder.error.empty()) {
    report.errors.push_back(engine::shownName(resourceDir) + ": " + folder.error);
    return report;
  }

  // The three folders are there even when no page names a file in them yet.
  for (const char* folder :
       {asset_plan::kImageFolder, asset_plan::kSpriteFolder, asset_plan::kSoundFolder}) {
    std::error_code ec;
    fs::create_directories(fs::path(resourceDir) / folder, ec);
  }

  std::vector<Task> tasks = style == Style::RealKind ? realKindTasks(plan) : tasksFor(pages, plan);
  std::vector<const Task*> missing;
  for (const Task& task : tasks) {
    const fs::path target = fs::path(resourceDir) / task.path;
    const Lookup file = lookUp(target, false);
    if (!file.error.empty()) {
      report.errors.push_back(task.path + ": " + file.error);
      continue;
    }
    if (file.present) {
      report.found.push_back({task.path, task.detail});
      continue;
    }
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      report.errors.push_back(task.path + ": its folder cannot be made: " + ec.message());
      continue;
    }
    missing.push_back(&task);
  }

  if (std::any_of(missing.begin(), missing.end(),
                  [](const Task* t) { return t->path.starts_with(asset_plan::kSoundFolder); }))
    prepareMp3Encoder();
  std::vector<std::string> errors(missing.size());
  runAll(missing.size(), [&](std::size_t i) {
    errors[i] = writeWhole(*missing[i], fs::path(resourceDir) / missing[i]->path);
  });
  for (std::size_t i = 0; i < missing.size(); ++i) {
    if (errors[i].empty())
      report.written.push_back({missing[i]->path, missing[i]->detail});
    else
      report.errors.push_back(missing[i]->path + ": " + errors[i]);
  }
  return report;
}

}  // namespace assetgen
