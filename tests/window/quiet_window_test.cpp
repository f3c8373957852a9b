// The window program's own output: quiet unless asked, one line for what the user must act on,
// and an artist's half-filled resource folder told once and filled in by the placeholders, its
// misnamed files and pictures of another size told once each; a folder wrong as a whole is one
// line, in the driver too.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "child_process.h"
#include "encoded_sound.h"
#include "engine/base/system.h"
#include "engine/draw/picture_of.h"
#include "engine/pictures/picture.h"
#include "wav_bytes.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
  fs::path path;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "tunevale-quiet-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

// The program offscreen until `quitAt`; its standard output and error together.
std::string run(const Scratch& scratch, std::vector<std::string> extra,
                std::map<std::string, std::string> env, int quitAt = 1500) {
  ChildCommand c;
  c.argv = {TUNEVALE_PROGRAM,       "--offscreen", "--quit-at",
            std::to_string(quitAt), "--documents", scratch.file("docs")};
  c.argv.insert(c.argv.end(), extra.begin(), extra.end());
  c.env = std::move(env);
  // The sanitized build: the desktop's libraries leave allocations at exit that are not ours.
  c.env["LSAN_OPTIONS"] = "detect_leaks=0";
  c.unset = {"SDL_VIDEODRIVER"};
  c.output = scratch.file("out.log");
  ChildProcess p(c);
  EXPECT_TRUE(p.waitEnd(120)) << p.output();
  EXPECT_EQ(p.exitCode(), 0) << p.output();
  return p.output();
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(QuietWindow, TheBooksConsoleLinesShowOnlyWhenAsked) {
  Scratch scratch;
  const std::map<std::string, std::string> sound = {{"SDL_AUDIODRIVER", "dummy"}};
  EXPECT_EQ(run(scratch, {}, sound), "");
  EXPECT_EQ(run(scratch, {"--silent"}, sound), "");
  std::string console = run(scratch, {"--console"}, sound);
  // The window's own line of the renderer it took, where OpenGL is drawn on the processor.
  if (console.starts_with("OpenGL is drawn on the processor"))
    console.erase(0, console.find('\n') + 1);
  EXPECT_EQ(console.rfind("Application::name:\tviews.page01Scene", 0), 0u) << console;
  const std::string trace = run(scratch, {"--trace"}, sound);
  EXPECT_NE(trace.find(" console Application::name:"), std::string::npos) << trace;
}

TEST(QuietWindow, NoSoundDeviceIsOneLineWithoutTheSoundLibrarysOwn) {
  Scratch scratch;
  // ALSA with a configuration that knows no device: libasound itself reports every step of
  // its failed open unless told not to. SDL then has no driver at all ("no sound at all").
  ASSERT_TRUE(engine::writeFile(scratch.file("empty.conf"), "\n"));
  const std::string out = run(
      scratch, {}, {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", scratch.file("empty.conf")}});
  EXPECT_EQ(count(out, "\n"), 1u) << out;
  EXPECT_EQ(out.substr(out.find(':')), ": the book runs silent\n") << out;
}

// Without a display and without XDG_RUNTIME_DIR, the Wayland library's own line ("error:
// XDG_RUNTIME_DIR is invalid or not set in the environment.") is not the user's to act on.
TEST(QuietWindow, NoDisplayIsOneLineWithoutTheDisplayLibrarysOwn) {
  Scratch scratch;
  ChildCommand c;
  c.argv = {TUNEVALE_PROGRAM, "--silent", "--documents", scratch.file("docs")};
  c.env["LSAN_OPTIONS"] = "detect_leaks=0";
  c.unset = {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"};
  c.output = scratch.file("out.log");
  ChildProcess p(c);
  ASSERT_TRUE(p.waitEnd(120)) << p.output();
  EXPECT_EQ(p.exitCode(), 1) << p.output();
  EXPECT_EQ(p.output(),
            "error: no display: SDL found none to show the book on (only \"offscreen\"); set "
            "DISPLAY or WAYLAND_DISPLAY, or run with --offscreen\n");
}

// The cover's first sound cut short, or a WAV whose header says it has no channels (the mixer's
// own readers divide by them): one line each, with or without a sound device.
TEST(QuietWindow, AnUnusableSoundIsOneLineWithoutItsDecodersOwn) {
  const fs::path own = fs::path(TUNEVALE_PROGRAM).parent_path() / "assets/assets/audios";
  const auto bytes = engine::readFile((own / "musicalogo.mp3").string(), std::size_t{1} << 24);
  ASSERT_TRUE(bytes);
  const std::string noChannels =
      wavbytes::wave(wavbytes::format(1, 0, 8000, 8), std::string(65536, '\x80'));
  struct Case {
    const char* what;
    std::string bytes, why;
    std::vector<std::string> flags;
  };
  const Case cases[] = {
      {"cut short", bytes->substr(0, 200), "cannot be decoded: cut short", {}},
      {"of no channels", noChannels, "cannot be decoded: not a sound", {}},
      {"of no channels, silent", noChannels, "cannot be decoded: not a sound", {"--silent"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scratch scratch;
    const fs::path file = scratch.path / "art/assets/audios/musicalogo.mp3";
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(engine::writeFile(file.string(), c.bytes));
    std::vector<std::string> flags = {"--resources", (scratch.path / "art").string()};
    flags.insert(flags.end(), c.flags.begin(), c.flags.end());
    const std::string out = run(scratch, flags, {{"SDL_AUDIODRIVER", "dummy"}});
    // The folder's missing files, and the sound.
    EXPECT_EQ(count(out, "\n"), 2u) << out;
    EXPECT_EQ(count(out, "sound " + file.string() + " " + c.why + "; the placeholder stands in\n"),
              1u)
        << out;
  }
}

TEST(HalfFilledResources, MissingFilesAreToldOnceAndPlaceholdersStandInForThem) {
  Scratch scratch;
  // The artist's folder holds the cover's background alone, painted red.
  const fs::path art = scratch.path / "art";
  const std::string background = (art / "assets/images/p1/fondo_agua.png").string();
  fs::create_directories(fs::path(background).parent_path());
  engine::Picture red;
  red.width = 1084;
  red.height = 1592;
  red.rgba.resize(std::size_t(red.width) * red.height * 4);
  for (std::size_t i = 0; i < red.rgba.size(); i += 4) {
    red.rgba[i] = 220;
    red.rgba[i + 3] = 255;
  }
  ASSERT_TRUE(engine::savePngFile(red, background));
  const std::string shot = scratch.file("shot.png");
  const std::string out = run(
      scratch,
      {"--silent", "--size", "1024x768", "--resources", art.string(), "--screenshot", "2500", shot},
      {}, 2600);
  EXPECT_EQ(count(out, "files missing"), 1u) << out;
  EXPECT_NE(out.find("506 of 507 files missing in " + art.string() + " (assets/images/p1/"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("; placeholders stand in for them\n"), std::string::npos) << out;

  auto pic = engine::decodePicture(shot);
  ASSERT_TRUE(pic) << out;
  ASSERT_EQ(pic->width, 1024);
  auto at = [&](double cx, double cy) {
    const std::size_t i = (std::size_t(cy / 2) * std::size_t(pic->width) + std::size_t(cx / 2)) * 4;
    return std::array<int, 3>{pic->rgba[i], pic->rgba[i + 1], pic->rgba[i + 2]};
  };
  // The artist's own file where nothing lies over it; a placeholder on the Spanish button.
  const auto ground = at(1200, 1326);
  EXPECT_TRUE(ground[0] > 180 && ground[1] < 60 && ground[2] < 60)
      << ground[0] << " " << ground[1] << " " << ground[2];
  const auto button = at(1270, 1429);
  EXPECT_FALSE(button[0] > 180 && button[1] < 60 && button[2] < 60) << "red: the artist's file";
  EXPECT_FALSE(button[0] > 245 && button[1] > 245 && button[2] > 245) << "white: no picture";
}

namespace {

// A PNG of the size, its pixels grey.
void writePng(const fs::path& path, int width, int height) {
  fs::create_directories(path.parent_path());
  engine::Picture p;
  p.width = width;
  p.height = height;
  p.rgba.assign(std::size_t(width) * height * 4, 128);
  ASSERT_TRUE(engine::savePngFile(p, path.string()));
}

void writeText(const fs::path& path, const std::string& text = "meant\n") {
  fs::create_directories(path.parent_path());
  ASSERT_TRUE(engine::writeFile(path.string(), text));
}

// What a file holds: words, a PNG (whole, or cut short), a WAV, the build's MP3 placeholder, FLAC,
// Vorbis in OGG, a WAV at 0 Hz, or the header of an MPEG frame at a reserved sampling rate; or it
// is a link to a WAV or to words (in `targets`), or to nothing; or an MP3 in a folder that is a
// link (to `targets`).
enum class Holds {
  Words,
  Png,
  PngCutShort,
  Wav,
  Mp3,
  Flac,
  Ogg,
  WavAt0Hz,
  ReservedRate,
  LinkToWav,
  LinkToWords,
  LinkToNothing,
  Mp3InLinkedFolder
};

void writeHolding(const fs::path& path, Holds holds, const fs::path& targets) {
  const fs::path own = fs::path(TUNEVALE_PROGRAM).parent_path() / "assets/assets/audios";
  const fs::path target = targets / path.filename();
  switch (holds) {
    case Holds::Words:
      return writeText(path);
    case Holds::Png:
      return writePng(path, 4, 3);
    case Holds::PngCutShort:
      writePng(path, 40, 30);
      fs::resize_file(path, fs::file_size(path) / 2);
      return;
    case Holds::Wav:
      return writeText(path, wavbytes::mono(22050, 16, std::string(4410, '\0')));
    case Holds::Mp3:
      return writeText(path, engine::readFile((own / "A.mp3").string(), 1 << 20).value_or(""));
    case Holds::Flac:
    case Holds::Ogg:
      fs::create_directories(path.parent_path());
      ASSERT_TRUE(holds == Holds::Flac ? encodedsound::write(path, "flac", "flac")
                                       : encodedsound::write(path, "libvorbis", "ogg"));
      return;
    case Holds::WavAt0Hz:
      return writeText(path, wavbytes::mono(0, 16, std::string(4410, '\0')));
    case Holds::ReservedRate:
      return writeText(path, "\xff\xfb\x9c\x00" + std::string(4096, '\0'));
    case Holds::LinkToWav:
    case Holds::LinkToWords:
      writeHolding(target, holds == Holds::LinkToWav ? Holds::Wav : Holds::Words, targets);
      [[fallthrough]];
    case Holds::LinkToNothing:
      fs::create_directories(path.parent_path());
      fs::create_symlink(target, path);
      return;
    case Holds::Mp3InLinkedFolder:
      writeHolding(targets / path.parent_path().filename() / path.filename(), Holds::Mp3, targets);
      fs::create_directories(path.parent_path().parent_path());
      fs::create_directory_symlink(targets / path.parent_path().filename(), path.parent_path());
      return;
  }
}

}  // namespace

TEST(HalfFilledResources, FilesUnderANearMissNameAndPicturesOfAnotherSizeAreToldOnce) {
  Scratch scratch;
  const fs::path art = scratch.path / "art";
  const std::string in = " in " + art.string();
  const std::string picture =
      "; renaming it is enough: pictures are read by their content, not their extension";
  const std::string sound =
      "; renaming it is enough: sounds are read by their content, not their extension";
  struct NearMiss {
    const char* given;
    Holds holds;
    std::string expected;  // and what the line says after it
  };
  const NearMiss misses[] = {
      {"Assets/Images/P1/Fondo_Agua.PNG", Holds::Words, "assets/images/p1/fondo_agua.png"},
      {"assets/audio/A.mp3", Holds::Words, "assets/audios/A.mp3"},
      {"assets/sprites/07_TUBA.png", Holds::Words, "assets/sprites/07_tuba.png"},
      {"images/p1/logo_premio.png", Holds::Words,
       "assets/images/p1/logo_premio.png"},  // no assets/ above
      {"assets/images/back_acqua.jpeg", Holds::Words, "assets/images/back_acqua.jpg"},
      // Under another extension, or in another page's folder; renaming is enough where the
      // file holds what the book reads.
      {"assets/images/p24/fondo_nueva.jpg", Holds::Png,
       "assets/images/p24/fondo_nueva.png" + picture},
      {"assets/audios/sound01.wav", Holds::Wav, "assets/audios/sound01.mp3" + sound},
      {"assets/audios/sound03.WAV", Holds::Mp3, "assets/audios/sound03.mp3" + sound},
      {"assets/images/p2/id_it.png.png", Holds::Words, "assets/images/id_it.png"},
      {"assets/images/p17/cello_t.png", Holds::Words,
       "assets/images/p15/cello_t.png or assets/images/p18/cello_t.png"},
  };
  for (const auto& m : misses) writeHolding(art / m.given, m.holds, scratch.path / "targets");
  // Right where the book expects it, so a near-miss of it is not meant for it, nor a file of its
  // name under another extension or in another page's folder.
  writePng(art / "assets/images/p1/texto_award.png", 609, 105);
  writeText(art / "assets/images/p1/Texto_Award.png");
  writePng(art / "assets/images/p1/Texto_Award.jpg", 4, 3);
  writeText(art / "assets/images/p2/texto_award.png");
  // Of another size than the pages expect, wrong on one side or on both, and of the right one.
  struct Sized {
    const char* file;
    int width, height;
    const char* expected;
  };
  const Sized sized[] = {
      {"assets/images/p1/the_bramblo_band.png", 100, 50, "136x936"},
      {"assets/images/plktablet.png", 1538, 100, "1538x1274"},
      {"assets/images/plkapp_lite.png", 100, 458, "340x458"},
  };
  for (const Sized& p : sized) writePng(art / p.file, p.width, p.height);
  writePng(art / "assets/sprites/06_horn.png", 1688, 462);
  // Each folder is read once, through a link too: one leads under a near-miss name to a folder
  // read already, one round in a loop.
  fs::create_symlink(art / "assets/images", art / "assets/Images");
  fs::create_symlink("..", art / "assets/audio/loop");
  // A tree deeper than any name of the book is not entered, nor a folder deeper than the pages'
  // folders of its kind.
  fs::path deep = art / "assets/images";
  for (int i = 0; i < 200; ++i) deep /= "p1";
  writeText(deep / "fondo_agua.png");
  writeText(art / "assets/images/p17/old/p24/fondo_nueva.png");
  writeText(art / "assets/images/p17/old/fondo_nueva.png");
  // A link that leads nowhere, under a name the book expects, is missing, not a near miss of it.
  fs::create_symlink(scratch.path / "nowhere.png", art / "assets/images/p1/mano_nueva.png");

  const std::string out = run(scratch, {"--silent", "--resources", art.string()}, {}, 500);
  EXPECT_EQ(count(out, "\n"), 1u + std::size(misses) + std::size(sized)) << out;
  EXPECT_EQ(count(out, "files missing"), 1u) << out;
  EXPECT_EQ(count(out, "502 of 507 files missing" + in + " ("), 1u) << out;
  EXPECT_EQ(count(out, "mano_nueva.png" + in), 0u) << out;
  for (const auto& m : misses)
    EXPECT_EQ(count(out, std::string(m.given) + in + " is named by no page; the book expects " +
                             m.expected + "\n"),
              1u)
        << m.given << "\n"
        << out;
  for (const Sized& p : sized)
    EXPECT_EQ(
        count(out, p.file + in + " is " + std::to_string(p.width) + "x" + std::to_string(p.height) +
                       ", not the " + p.expected + " the pages expect; it is drawn stretched\n"),
        1u)
        << p.file << "\n"
        << out;
  EXPECT_EQ(count(out, "Texto_Award"), 0u) << out;
  EXPECT_EQ(count(out, "texto_award"), 0u) << out;
  EXPECT_EQ(count(out, "old/"), 0u) << out;
  EXPECT_EQ(count(out, "assets/Images/"), 0u) << out;
  EXPECT_EQ(count(out, "06_horn"), 0u) << out;
}

// Renaming is enough for any near miss that holds what the book reads (a link: what it leads to,
// as the book reads through it), whatever its extension, and only for those.
TEST(HalfFilledResources, RenamingIsToldEnoughWhereTheBookReadsWhatANearMissHolds) {
  Scratch scratch;
  const std::string renaming = "; renaming it is enough";
  const std::string why = ": pictures are read by their content, not their extension";
  const std::string sounds = ": sounds are read by their content, not their extension";
  struct NearMiss {
    const char* given;
    Holds holds;
    std::string expected;  // and what the line says after it
  };
  // Each folder's files within the lines told of one folder.
  const std::vector<NearMiss> folders[] = {
      {
          {"assets/images/PLKdo.png", Holds::Png, "assets/images/plkdo.png" + renaming},
          {"assets/images/p28/fondo_nueva.png", Holds::Png,
           "assets/images/p24/fondo_nueva.png" + renaming},
          {"assets/audio/B.mp3", Holds::Mp3, "assets/audios/B.mp3" + renaming},
          // A near-miss folder that is a link: the book reads through it.
          {"assets/sound/A01_ES_01.mp3", Holds::Mp3InLinkedFolder,
           "assets/audios/A01_ES_01.mp3" + renaming},
          // Its extension is all after the first dot.
          {"assets/images/p2/id_fr.png.png", Holds::Png,
           "assets/images/id_fr.png" + renaming + why},
          {"assets/audios/A02_ES_01.wav", Holds::LinkToWav,
           "assets/audios/A02_ES_01.mp3" + renaming + sounds},
          {"assets/audios/A02_ES_02.wav", Holds::LinkToWords, "assets/audios/A02_ES_02.mp3"},
          {"assets/audios/A02_ES_03.wav", Holds::LinkToNothing, "assets/audios/A02_ES_03.mp3"},
      },
      {
          // An MPEG frame's header at a reserved sampling rate is no sound's, nor is 0 Hz a
          // WAV's: the book refuses both.
          {"assets/audios/A02_ES_04.wav", Holds::ReservedRate, "assets/audios/A02_ES_04.mp3"},
          {"assets/audios/A02_ES_05.wav", Holds::WavAt0Hz, "assets/audios/A02_ES_05.mp3"},
          // A picture whose header the book reads, but not its pixels.
          {"assets/images/Id_En.png", Holds::PngCutShort, "assets/images/id_en.png"},
          // Kinds of sound that the book reads under any name.
          {"assets/audios/A02_ES_06.flac", Holds::Flac,
           "assets/audios/A02_ES_06.mp3" + renaming + sounds},
          {"assets/audios/A02_ES_07.ogg", Holds::Ogg,
           "assets/audios/A02_ES_07.mp3" + renaming + sounds},
      },
  };
  for (std::size_t n = 0; n < std::size(folders); ++n) {
    const fs::path art = scratch.path / ("art" + std::to_string(n));
    const std::string in = " in " + art.string();
    for (const auto& m : folders[n])
      writeHolding(art / m.given, m.holds, scratch.path / ("targets" + std::to_string(n)));
    const std::string out = run(scratch, {"--silent", "--resources", art.string()}, {}, 500);
    EXPECT_EQ(count(out, "\n"), 1u + folders[n].size()) << out;
    for (const auto& m : folders[n])
      EXPECT_EQ(count(out, std::string(m.given) + in + " is named by no page; the book expects " +
                               m.expected + "\n"),
                1u)
          << m.given << "\n"
          << out;
  }
}

TEST(HalfFilledResources, LookingForNearMissesIsBoundedInEntriesAndLines) {
  Scratch scratch;
  {
    const fs::path art = scratch.path / "art";
    fs::create_directories(art / "assets/images");
    // Far more entries than a full folder holds, in a folder where the book's files belong.
    for (int i = 0; i < 30000; ++i)
      std::ofstream(art / "assets/images" / ("f" + std::to_string(i) + ".png"));
    const std::string out = run(scratch, {"--silent", "--resources", art.string()}, {}, 500);
    EXPECT_EQ(count(out, "stopped looking for misnamed files in " + art.string() +
                             " after 20000 entries\n"),
              1u)
        << out;
    EXPECT_EQ(count(out, "\n"), 2u) << out;
  }
  // Many misnamed sounds and many pictures of another size: ten lines of each, and a count.
  const fs::path art = scratch.path / "art2";
  const fs::path own = fs::path(TUNEVALE_PROGRAM).parent_path() / "assets/assets";
  std::vector<std::string> sounds, pictures;
  for (const auto& e : fs::directory_iterator(own / "audios"))
    sounds.push_back(e.path().filename());
  for (const auto& e : fs::directory_iterator(own / "images"))
    if (e.is_regular_file()) pictures.push_back(e.path().filename());
  ASSERT_GE(sounds.size(), 15u);
  ASSERT_GE(pictures.size(), 15u);
  for (std::size_t i = 0; i < 15; ++i) {
    writeText(art / "assets/audio" / sounds[i]);
    writePng(art / "assets/images" / pictures[i], 3, 2);
  }
  const std::string out = run(scratch, {"--silent", "--resources", art.string()}, {}, 500);
  EXPECT_EQ(count(out, " is named by no page; the book expects assets/audios/"), 10u) << out;
  EXPECT_EQ(count(out, "5 more files in " + art.string() +
                           " are named by no page but look meant for files the book expects\n"),
            1u)
      << out;
  EXPECT_EQ(count(out, " is 3x2, not the "), 10u) << out;
  EXPECT_EQ(
      count(out, "5 more pictures in " + art.string() + " are not of the size the pages expect\n"),
      1u)
      << out;
  EXPECT_EQ(count(out, "\n"), 1u + 11u + 11u) << out;
}

namespace {

// The lines of the driver's output that are not its trace (each trace line starts with the
// clock), with the script empty.
std::string driverNotices(const Scratch& scratch, const std::vector<std::string>& extra) {
  ChildCommand c;
  c.argv = {TUNEVALE_DRIVER};
  c.argv.insert(c.argv.end(), extra.begin(), extra.end());
  c.env["LSAN_OPTIONS"] = "detect_leaks=0";
  c.output = scratch.file("driver.log");
  ChildProcess p(c);
  EXPECT_TRUE(p.waitEnd(120)) << p.output();
  EXPECT_EQ(p.exitCode(), 0) << p.output();
  std::istringstream lines(p.output());
  std::string notices;
  for (std::string line; std::getline(lines, line);)
    if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) notices += line + "\n";
  return notices;
}

}  // namespace

// A folder wrong as a whole is one line, not a line for each file it lacks, in the window and
// the driver alike: it does not exist, it is a file, or it is the assets folder itself or a
// folder inside it, given for the folder above it.
TEST(WrongResourceFolder, IsToldInOneLineByTheWindowAndTheDriver) {
  Scratch scratch;
  const fs::path file = scratch.path / "a-file", art = scratch.path / "art";
  writeText(file);
  writePng(art / "assets/images/p1/fondo_agua.png", 3, 2);
  fs::create_directories(art / "assets/audios");
  struct Case {
    std::string folder, says;
  };
  const Case cases[] = {
      {"/no-such-folder", "the resource folder /no-such-folder does not exist"},
      {file.string(), "the resource folder " + file.string() + " is not a folder"},
      {(art / "assets").string(), "the resource folder " + (art / "assets").string() +
                                      " looks like the assets folder itself; the folder above"
                                      " it, " +
                                      art.string() + ", is meant"},
      {(art / "assets/").string(), "the resource folder " + (art / "assets/").string() +
                                       " looks like the assets folder itself; the folder above"
                                       " it, " +
                                       art.string() + ", is meant"},
      {(art / "assets/images").string(), "the resource folder " + (art / "assets/images").string() +
                                             " lies inside the assets folder " +
                                             (art / "assets").string() + "; the folder above it, " +
                                             art.string() + ", is meant"},
      {(art / "assets/images/p1/").string(),
       "the resource folder " + (art / "assets/images/p1/").string() +
           " lies inside the assets folder " + (art / "assets").string() +
           "; the folder above it, " + art.string() + ", is meant"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(run(scratch, {"--silent", "--resources", c.folder}, {}, 500),
              c.says + "; placeholders stand in for every file\n");
    EXPECT_EQ(driverNotices(scratch, {"--resources", c.folder}),
              c.says + "; every file stays missing\n");
  }
  // The folder above it is told only what it lacks.
  EXPECT_EQ(count(run(scratch, {"--silent", "--resources", art.string()}, {}, 500),
                  "506 of 507 files missing in " + art.string() + " ("),
            1u);
  EXPECT_EQ(driverNotices(scratch, {"--resources", art.string()}), "");
  // A folder inside one that holds images/ but is named otherwise is no assets folder's.
  const fs::path other = scratch.path / "other";
  fs::create_directories(other / "images/p1");
  EXPECT_EQ(driverNotices(scratch, {"--resources", (other / "images/p1").string()}), "");
}

// A name from outside that holds a newline, a tab or bytes that are not UTF-8 stays on its line,
// escaped, its accents kept: the window's near misses, missing files and unusable files, the
// driver's error lines.
TEST(NamesFromOutside, StayOnTheirLineEscapedAndTheirUtf8Kept) {
  Scratch scratch;
  const fs::path art = scratch.path / "art\tcanción";
  const std::string in = " in " + scratch.path.string() + "/art\\tcanción";
  writeText(art / "assets/images/p1/fondo_agua.\n.png");
  writeText(art / "assets/audios/sound01.\xff");
  const std::string music = (art / "assets/audios/musicalogo.mp3").string();
  const fs::path own = fs::path(TUNEVALE_PROGRAM).parent_path() / "assets/assets/audios";
  writeText(music, engine::readFile((own / "musicalogo.mp3").string(), 1 << 24)->substr(0, 200));
  const std::string out =
      run(scratch, {"--resources", art.string()}, {{"SDL_AUDIODRIVER", "dummy"}});
  EXPECT_EQ(count(out, "\n"), 4u) << out;
  EXPECT_EQ(count(out, "506 of 507 files missing" + in + " ("), 1u) << out;
  EXPECT_EQ(count(out, "\nassets/images/p1/fondo_agua.\\n.png" + in +
                           " is named by no page; the book expects "
                           "assets/images/p1/fondo_agua.png\n"),
            1u)
      << out;
  EXPECT_EQ(count(out, "\nassets/audios/sound01.\\xff" + in +
                           " is named by no page; the book expects assets/audios/sound01.mp3\n"),
            1u)
      << out;
  EXPECT_EQ(count(out, "\nsound " + scratch.path.string() +
                           "/art\\tcanción/assets/audios/musicalogo.mp3 cannot be decoded: cut "
                           "short; the placeholder stands in\n"),
            1u)
      << out;

  const std::string shot = scratch.file("no\x1bsuch\xe9/shot.png");
  ASSERT_TRUE(engine::writeFile(scratch.file("script"), "wait 100\nscreenshot " + shot + "\n"));
  ChildCommand c;
  c.argv = {TUNEVALE_DRIVER, scratch.file("script")};
  c.env["LSAN_OPTIONS"] = "detect_leaks=0";
  c.output = scratch.file("driver.log");
  ChildProcess p(c);
  ASSERT_TRUE(p.waitEnd(120)) << p.output();
  EXPECT_EQ(p.exitCode(), 2) << p.output();
  EXPECT_EQ(count(p.output(), "\nerror: line 2: could not write " + scratch.path.string() +
                                  "/no\\x1bsuch\\xe9/shot.png: No such file or directory\n"),
            1u)
      << p.output();
}
