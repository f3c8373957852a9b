// Files of the resource folder that the book cannot use, put where the walk to page 3 meets them:
// a frame hidden from the header check (at 65500 and 16384 a side), a scan bomb, scans that each
// read every block of a large picture again, files cut short or of another kind under a
// painting's or a flag's name, a sound missing or unreadable, or whose header says it has no
// channels or more than 64, a rate no sound has, or plays longer than its bytes hold. Each is told
// once on the console with the file and why, within seconds and bounded memory, and the book goes
// on: the page is reached, and with placeholders the flag stands and takes its tap. Sounds at the
// least and the most rate a sound has are not refused.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <sstream>

#include "jpeg_bytes.h"
#include "robust_support.h"
#include "wav_bytes.h"

using namespace robust;

namespace {

// Generous bounds: the walk takes under a second and about 200 MB. Before, the hidden frames
// aborted the driver or took 1.3 GB, the scan bomb held it for a minute, and the refinement
// scans for seconds.
constexpr double kMostSeconds = 30;
constexpr long kMostKb = 600L * 1024 * kMemoryScale;

const std::string kToPage3 =
    "wait 200\ntapon id_es\nwait 100\ntapon go_vieja_ed\nwait 200\ntapon bsurdo\nwait 500\n"
    "dump page\n";
const std::string kPage3 = "dump {\"page\":3,";
const std::string kPainting = "images/plktodospercuss.jpg";
const std::string kFlag = "images/id_en.png";
// The flag is there and takes its tap: the English start page.
const std::string kTapFlag = "wait 500\ndump object id_en\ntapon id_en\nwait 300\ndump page\n";
// The cover's first sound, and the next one it plays a second after it.
const std::string kCoverMusic = "audios/musicalogo.mp3";
const std::string kPastCoverMusic = "wait 2000\n";
const std::string kNoSound = "cannot be decoded: not a sound";

std::string cutInHalf(const std::string& bytes) {
  return bytes.substr(0, bytes.size() / 2);
}

std::string samples64k() {
  std::string samples;
  for (int i = 0; i < 65536; ++i) samples.push_back(static_cast<char>(128 + i % 50));
  return samples;
}

// A mono 8-bit WAV of 64 KiB of samples (65,580 bytes) that says it plays at `rate`, its samples
// of the kind `tag` (1: plain PCM).
std::string wav8(std::uint32_t rate, std::uint16_t tag = 1) {
  return wavbytes::mono(rate, 8, samples64k(), tag);
}

// A WAV at 8000 Hz whose header says it has no channels, of `bits` bits of the kind `tag`.
std::string noChannels(std::uint16_t tag, std::uint16_t bits, const std::string& extra = "") {
  return wavbytes::wave(wavbytes::format(tag, 0, 8000, bits, extra), samples64k());
}

// The extensible kind's own part: all of `bits` valid, no speakers, plain PCM samples.
std::string extensiblePcm(std::uint16_t bits) {
  return wavbytes::le16(bits) + wavbytes::le32(0) +
         std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
}

// 64 KiB of GSM (65,596 bytes in all) whose fact chunk says it plays 4500 s: more than the
// 4099 s that so many bytes can hold at 16 a second.
std::string gsmClaiming4500s() {
  using wavbytes::le16, wavbytes::le32;
  const std::string gsm =
      le16(0x31) + le16(1) + le32(8000) + le32(1625) + le16(65) + le16(0) + le16(2) + le16(320);
  return wavbytes::wave(gsm, samples64k(), wavbytes::chunk("fact", le32(4500 * 8000)));
}

struct Case {
  const char* name;
  std::string file;  // under the resource folder's assets
  // The new bytes, from the file's own (empty: no file, as for a missing one).
  std::function<std::string(const std::string& own)> bytes;
  bool placeholders;
  std::string script;
  std::string why;     // the console line: "picture PATH " or "sound PATH " and this
  std::string shows;   // in the trace
  std::string absent;  // not in the trace
  bool asNobody = false;
  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

const std::vector<Case> kCases = {
    {"hidden_frame_65500", kPainting,
     [](const std::string&) { return jpegbytes::hiddenFrame(65500, 65500); }, false, kToPage3,
     "refused: 65500 x 65500 pixels is more than the book shows", kPage3, ""},
    {"hidden_frame_16384", kPainting,
     [](const std::string&) { return jpegbytes::hiddenFrame(16384, 16384); }, false, kToPage3,
     "refused: 16384 x 16384 pixels is more than the book shows", kPage3, ""},
    {"scan_bomb", kPainting,
     [](const std::string&) { return jpegbytes::scanBomb(8192, 1536, 20000); }, false, kToPage3,
     "refused: more than 256 scans", kPage3, ""},
    {"refinement_scans", kPainting,
     [](const std::string&) { return jpegbytes::dcRefinements(8192, 1536, 4, 255); }, false,
     kToPage3, "refused: 256 scans read 201326592 blocks, more than 12582912 at its size", kPage3,
     ""},
    {"painting_cut_short", kPainting, cutInHalf, false, kToPage3, "cannot be decoded: cut short",
     kPage3, ""},
    {"png_cut_short_named_jpg", kPainting,
     [](const std::string&) {
       return cutInHalf(
           engine::readFile(std::string(TUNEVALE_ASSETS) + "/assets/images/id_en.png", 1 << 20)
               .value_or(""));
     },
     false, kToPage3, "cannot be decoded: cut short", kPage3, ""},
    {"flag_cut_short", kFlag, cutInHalf, true, kTapFlag,
     "cannot be decoded: cut short; the placeholder stands in", "dump {\"page\":28,", "absent"},
    {"flag_cut_short_no_placeholders", kFlag, cutInHalf, false, "wait 500\ndump object id_en\n",
     "cannot be decoded: cut short", "dump {\"name\":\"id_en\",\"absent\":true}", ""},
    {"webp_flag", kFlag, [](const std::string&) { return jpegbytes::webp(); }, true, kTapFlag,
     "refused: not a PNG or JPEG picture; the placeholder stands in", "dump {\"page\":28,",
     "absent"},
    {"empty_flag", kFlag, [](const std::string&) { return std::string(); }, true, kTapFlag,
     "refused: empty; the placeholder stands in", "dump {\"page\":28,", "absent"},
    {"text_flag", kFlag, [](const std::string&) { return std::string("a flag, in words\n"); }, true,
     kTapFlag, "refused: not a PNG or JPEG picture; the placeholder stands in",
     "dump {\"page\":28,", "absent"},
    {"sound_missing", "audios/sound01.mp3", nullptr, false, "wait 2000\ntapon id_es\nwait 500\n",
     "missing", "audio load fondo_musica.mp3", "audio play 2 sound01.mp3"},
    {"sound_missing_placeholder", "audios/sound01.mp3", nullptr, true, "wait 2000\n", "",
     "audio play 2 sound01.mp3", "console sound"},
    {"sound_unreadable", "audios/sound01.mp3", [](const std::string& own) { return own; }, false,
     "wait 2000\n", "cannot be read: Permission denied", "audio load cards2.mp3",
     "audio play 2 sound01.mp3", true},
    {"sound_empty", "audios/sound01.mp3", [](const std::string&) { return std::string(); }, false,
     "wait 2000\n", "cannot be decoded: empty", "audio load cards2.mp3",
     "audio play 2 sound01.mp3"},
    {"sound_text", "audios/sound01.mp3",
     [](const std::string&) { return std::string("a sound, in words\n"); }, false, "wait 2000\n",
     "cannot be decoded: not a sound", "audio load cards2.mp3", "audio play 2 sound01.mp3"},
    {"sound_picture", "audios/sound01.mp3", [](const std::string&) { return jpegbytes::webp(); },
     false, "wait 2000\n", "cannot be decoded: not a sound", "audio load cards2.mp3",
     "audio play 2 sound01.mp3"},
    {"sound_cut_short", "audios/sound01.mp3",
     [](const std::string& own) { return own.substr(0, 200); }, false, "wait 2000\n",
     "cannot be decoded: cut short", "console FFmpeg mp3: ", "audio play 2 sound01.mp3"},
    {"sound_of_a_kind_not_read", "audios/sound01.mp3",
     [](const std::string&) { return wav8(8000, 0x2222); }, false, "wait 2000\n",
     "cannot be decoded: a kind not read", "audio load cards2.mp3", "audio play 2 sound01.mp3"},
    // Converted at the rates they claim, a few kilobytes made gigabytes of the mixer's frames.
    // More channels than the converter takes.
    {"sound_of_65_channels", "audios/sound01.mp3",
     [](const std::string&) {
       return wavbytes::wave(wavbytes::format(1, 65, 8000, 8), samples64k());
     },
     false, "wait 2000\n", "cannot be decoded: a kind not read (65 channels)",
     "audio load cards2.mp3", "audio play 2 sound01.mp3"},
    // The media library opens no WAV at 0 Hz at all.
    {"entry_sound_at_0_hz", "audios/ESP_cards_0608.mp3", [](const std::string&) { return wav8(0); },
     false, kToPage3, "refused: 0 Hz is a rate no sound has", kPage3,
     "audio play 7 ESP_cards_0608.mp3"},
    // The rate found past a chunk of odd size and its pad byte.
    {"entry_sound_at_0_hz_after_a_chunk_of_odd_size", "audios/ESP_cards_0608.mp3",
     [](const std::string&) {
       using wavbytes::chunk;
       return chunk("RIFF", "WAVE" + chunk("note", "odd") + '\0' +
                                chunk("fmt ", wavbytes::format(1, 1, 0, 8)) +
                                chunk("data", samples64k()));
     },
     false, kToPage3, "refused: 0 Hz is a rate no sound has", kPage3,
     "audio play 7 ESP_cards_0608.mp3"},
    // The least and the most rate a sound has are read, and play.
    {"entry_sound_at_1000_hz", "audios/ESP_cards_0608.mp3",
     [](const std::string&) { return wav8(1000); }, false, kToPage3, "",
     "audio play 7 ESP_cards_0608.mp3", "console sound "},
    {"entry_sound_at_768000_hz", "audios/ESP_cards_0608.mp3",
     [](const std::string&) { return wav8(768000); }, false, kToPage3, "",
     "audio play 7 ESP_cards_0608.mp3", "console sound "},
    {"entry_sound_at_2_hz", "audios/ESP_cards_0608.mp3", [](const std::string&) { return wav8(2); },
     false, kToPage3, "refused: 2 Hz is a rate no sound has", kPage3,
     "audio play 7 ESP_cards_0608.mp3"},
    {"entry_sound_at_1_hz", "audios/ESP_cards_0608.mp3", [](const std::string&) { return wav8(1); },
     false, kToPage3, "refused: 1 Hz is a rate no sound has", kPage3,
     "audio play 7 ESP_cards_0608.mp3"},
    {"entry_sound_at_50_hz", "audios/ESP_cards_0608.mp3",
     [](const std::string&) { return wav8(50); }, false, kToPage3,
     "refused: 50 Hz is a rate no sound has", kPage3, "audio play 7 ESP_cards_0608.mp3"},
    {"entry_sound_at_1_mhz", "audios/ESP_cards_0608.mp3",
     [](const std::string&) { return wav8(1000000); }, false, kToPage3,
     "refused: 1000000 Hz is a rate no sound has", kPage3, "audio play 7 ESP_cards_0608.mp3"},
    {"entry_sound_claiming_more_than_its_bytes_hold", "audios/ESP_cards_0608.mp3",
     [](const std::string&) { return gsmClaiming4500s(); }, false, kToPage3,
     "refused: 4500 s of sound is more than 65596 bytes hold", kPage3,
     "audio play 7 ESP_cards_0608.mp3"},
    // The mixer's own readers divide by the channels a header claims.
    {"cover_music_pcm_of_no_channels", kCoverMusic,
     [](const std::string&) { return noChannels(1, 8); }, false, kPastCoverMusic, kNoSound,
     "audio play 2 sound01.mp3", "audio play 1 musicalogo.mp3"},
    {"cover_music_float_of_no_channels", kCoverMusic,
     [](const std::string&) { return noChannels(3, 32); }, false, kPastCoverMusic, kNoSound,
     "audio play 2 sound01.mp3", "audio play 1 musicalogo.mp3"},
    {"cover_music_a_law_of_no_channels", kCoverMusic,
     [](const std::string&) { return noChannels(6, 8); }, false, kPastCoverMusic, kNoSound,
     "audio play 2 sound01.mp3", "audio play 1 musicalogo.mp3"},
    {"cover_music_mu_law_of_no_channels", kCoverMusic,
     [](const std::string&) { return noChannels(7, 8); }, false, kPastCoverMusic, kNoSound,
     "audio play 2 sound01.mp3", "audio play 1 musicalogo.mp3"},
    {"cover_music_extensible_of_no_channels", kCoverMusic,
     [](const std::string&) { return noChannels(0xfffe, 8, extensiblePcm(8)); }, false,
     kPastCoverMusic, kNoSound, "audio play 2 sound01.mp3", "audio play 1 musicalogo.mp3"},
};

}  // namespace

class UnusableFile : public ::testing::TestWithParam<Case> {};

TEST_P(UnusableFile, IsToldOnceWithWhyAndTheBookGoesOn) {
  const Case& c = GetParam();
  Scratch scratch;
  const fs::path resources = scratch.path / "resources";
  fs::copy(TUNEVALE_ASSETS, resources, fs::copy_options::recursive);
  const fs::path file = resources / "assets" / c.file;
  const auto own = engine::readFile(file.string(), std::size_t{64} << 20);
  ASSERT_TRUE(own) << file;
  ASSERT_TRUE(fs::remove(file));
  if (c.bytes) {
    ASSERT_TRUE(engine::writeFile(file.string(), c.bytes(*own)));
    if (c.asNobody) fs::permissions(file, fs::perms::none);
  }

  ChildCommand command;
  command.argv = {TUNEVALE_DRIVER, "--resources", resources.string()};
  if (c.placeholders) command.argv.insert(command.argv.end(), {"--placeholders", TUNEVALE_ASSETS});
  command.asNobody = c.asNobody && geteuid() == 0;
  const ChildRun r = runChild(command, scratch, c.script);
  ASSERT_TRUE(r.ended) << "hangs";
  EXPECT_EQ(r.signal, 0) << r.output.substr(0, 3000);
  EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 3000);
  EXPECT_LT(r.seconds, kMostSeconds);
  EXPECT_LT(r.peakKb, kMostKb);
  const std::string kind = c.file.rfind("audios/", 0) == 0 ? "sound " : "picture ";
  if (!c.why.empty()) {
    const std::string line = " console " + kind + file.string() + " " + c.why + "\n";
    const auto first = r.output.find(line);
    EXPECT_NE(first, std::string::npos) << line << r.output.substr(0, 3000);
    EXPECT_EQ(r.output.find(line, first + 1), std::string::npos) << "told twice";
  }
  // Nothing but the trace: the decoders' own lines go to the book's console.
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) << line;
  EXPECT_NE(r.output.find(c.shows), std::string::npos) << c.shows << "\n"
                                                       << r.output.substr(0, 3000);
  if (!c.absent.empty()) {
    EXPECT_EQ(r.output.find(c.absent), std::string::npos) << r.output.substr(0, 3000);
  }
}

INSTANTIATE_TEST_SUITE_P(Robust, UnusableFile, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });
