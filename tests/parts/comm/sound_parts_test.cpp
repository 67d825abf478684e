// The sound parts: wave images written and played (to ALSA's null device and
// its file plugin, no sound card needed), the synthesizer's samples against
// the formula computed by numpy, Sound Reader and Audio Capture in circuits,
// and every dialog's OK, Cancel and Delete paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "arrays/arraylist.h"
#include "circuit/folders.h"
#include "media/sound_device.h"
#include "media/wave_file.h"
#include "parts/arraymath/arraymath_fixture.h"
#include "parts/comm/comm_parts.h"
#include "support/settings.h"
#include "testsupport/planted_links.h"
#include "testsupport/python_oracle.h"
#include "toolkit/dlg_test.h"

using vxtest::MathDesk;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Little-endian signed 16-bit word at byte offset at: bytes 0xFF 0xFF give -1, and 0xE8 0x03 give
// 1000. The offset at + 1 must lie inside s.
int16_t Word(const std::string& s, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

TEST(ArraySound, WritesTheImageAndPlaysItThroughTheFilePlugin) {
  // The ALSA file plugin writes the played samples raw to played.raw in the desk's folder, so no
  // sound card is needed.
  MathDesk d({{"SOUND_DEVICE", "file:'played.raw',raw"}});
  // Four samples: one above the range, a fraction, an ordinary value and the lowest 16-bit value.
  const double samples = MathDesk::Make({4}, {{40000.0, -1.5, 1000.0, -32768.0}});
  // Term 2 is the rate and term 3 the samples; the part names its file sound.wav by default.
  const int i = d.Place(ARRAYSOUND_TYPE, {{0, 0.0}, {1, 0.0}, {2, 8000.0}, {3, samples}});
  EXPECT_STREQ(d[i].text2, "sound.wav");
  // The first run sees terms 0 and 1 low, so the next run sees both rise.
  d.Run(i);
  d.Set(i, 0, 5.0);
  d.Set(i, 1, 5.0);
  d.Run(i);  // plays, then writes
  const std::string file = ReadAll(d.folder.path() / "sound.wav");
  // A 44-byte header, then 2 bytes for each of the four samples.
  ASSERT_EQ(file.size(), 44u + 8u);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(Word(file, 44), 32767);  // 40000 clipped
  // -1.5 truncates toward zero, to -1.
  EXPECT_EQ(Word(file, 46), -1);
  EXPECT_EQ(Word(file, 48), 1000);
  // sox reads the same samples from the file.
  std::string oracle;
  // sox runs in the current directory and prints the data without its header as signed 16-bit
  // little-endian; the loop gathers it until fread returns 0.
  FILE* p = popen("sox sound.wav -t raw -e signed -b 16 -L - 2>/dev/null", "r");
  char buf[64];
  for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) oracle.append(buf, n);
  if (p) pclose(p);
  EXPECT_EQ(oracle, file.substr(44));
  // The file plugin received the samples that were played.
  EXPECT_EQ(ReadAll(d.folder.path() / "played.raw").substr(0, 8), file.substr(44));
}

// 16-bit samples past the range are clipped to it, never wrapped.
TEST(ArraySound, SixteenBitSamplesClipToTheRange) {
  // Each value and the 16-bit sample it must become: values above 32767 or below -32768 clip,
  // fractions truncate toward zero, and NaN gives 0.
  const struct {
    double value;
    int16_t sample;
  } cases[] = {{40000.0, 32767},   {65536.0, 32767},   {1e300, 32767},  {32767.9, 32767}, {-40000.0, -32768},
               {-32768.9, -32768}, {-1e300, -32768},   {-1.5, -1},      {1000.0, 1000},   {std::nan(""), 0}};
  std::vector<double> values;
  for (const auto& c : cases) values.push_back(c.value);
  MathDesk d;
  const double samples = MathDesk::Make({static_cast<int32_t>(values.size())}, {values});
  // Built straight from the array, with no part and no file.
  const std::vector<uint8_t> image = ArraySoundBuildWave(8000, samples);
  // The header takes 44 bytes and each of the ten values takes 2.
  ASSERT_EQ(image.size(), 44u + 2 * values.size());
  const std::string bytes(image.begin(), image.end());
  for (size_t k = 0; k < values.size(); ++k) EXPECT_EQ(Word(bytes, 44 + 2 * k), cases[k].sample) << cases[k].value;
}

TEST(ArraySound, RatesAndShapesThatPlayNothing) {
  // The null device plays nothing and needs no card.
  MathDesk d({{"SOUND_DEVICE", "null"}});
  const int32_t sizes[] = {3};
  // Two columns of type C make three frames of 8-bit stereo, so 6 data bytes.
  const int c = ArrayNew(2, 1, sizes, "CC");
  const double chars = ArrayRecordAt(c).id;
  const std::vector<uint8_t> image = ArraySoundBuildWave(8000, chars);
  ASSERT_EQ(image.size(), 44u + 6u);
  EXPECT_EQ(image[32], 2);                       // block align: 8-bit stereo
  // Bytes 28 and 29 hold the low half of the byte rate: 8000 frames times 2 bytes gives 16000.
  EXPECT_EQ(image[28] | image[29] << 8, 16000);  // byte rate
  // Three columns make no wave at all, so the image is empty.
  const double three = MathDesk::Make({2}, {{1, 2}, {3, 4}, {5, 6}});
  EXPECT_TRUE(ArraySoundBuildWave(8000, three).empty());
  // Only term 1 is raised. Rates 100 and 100000 write nothing and 101 writes; since the check only
  // asks whether sound.wav exists, 101 must come last, or a file left by an earlier case would
  // stay.
  for (double rate : {100.0, 100000.0, 101.0}) {
    const int i = d.Place(ARRAYSOUND_TYPE, {{0, 0.0}, {1, 0.0}, {2, rate}, {3, MathDesk::Make({2}, {{1, 2}})}});
    d.Run(i);
    d.Set(i, 1, 5.0);
    d.Run(i);
    EXPECT_EQ(fs::exists(d.folder.path() / "sound.wav"), rate == 101.0) << rate;
  }
}

TEST(SoundSynthesizer, SamplesFollowTheFormula) {
  // One second at 441 Hz with amplitude 32000 in mode 2, the sine of the formula: 10 and 20
  // percent of the 44100 samples give the 4410 attack and 8820 sustain samples, and the decay
  // takes the remaining 30870.
  const std::vector<int16_t> s = SynthesizeSamples(441.0, 32000, 1.0, 2, 10, 20, 70, 0, nullptr, nullptr);
  ASSERT_EQ(s.size(), 44100u);
  // numpy builds the envelope, rising over the attack, held at 1 over the sustain and falling over
  // the rest; it multiplies the sine by it, truncates, and prints every 97th sample.
  const std::vector<double> oracle = vxtest::PythonNumbers(R"(
import numpy as np
N, La, Ls = 44100, 4410, 8820
Ld = N - La - Ls
e = np.zeros(N)
k = np.arange(N)
e[1:La + 1] = np.arange(1, La + 1) / La
e[La + 1:La + Ls + 2] = 1.0
tail = np.arange(1, N - (La + Ls + 2) + 1)
e[La + Ls + 2:] = 1.0 - tail / Ld
x = 32000 * np.sin(k * 2 * np.pi * 441 / 44100)
print(' '.join(str(int(v)) for v in np.trunc(x * e)[::97]))
)");
  ASSERT_FALSE(oracle.empty());
  // Each printed value is compared with the sample at the same index, within 1 to allow for
  // rounding.
  for (size_t j = 0; j < oracle.size(); ++j) EXPECT_NEAR(s[j * 97], oracle[j], 1.0) << j * 97;
  // The envelope reaches 1, so the loudest sample sits just under the amplitude, between 31990 and
  // 32000.
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  EXPECT_LE(peak, 32000);
  EXPECT_GE(peak, 31990);

  // Square at 22000 Hz: +A, -A, -A, ... before the envelope (here all 1).
  const std::vector<int16_t> q = SynthesizeSamples(22000.0, 1000, 0.01, 0, 0, 0, 0, 0, nullptr, nullptr);
  ASSERT_EQ(q.size(), 441u);
  EXPECT_EQ(q[1], -1000);  // e = 1 after the one-sample attack
  EXPECT_EQ(q[2], -1000);
  EXPECT_EQ(q[3], 1000);

  // Harmonic mode normalises the amplitudes to a sum of A.
  const int16_t h[] = {1000, 3000};
  const double w[] = {3.0, 1.0};
  const std::vector<int16_t> m = SynthesizeSamples(100.0, 8000, 0.1, 3, 0, 100, 0, 2, h, w);
  const int k = 200;
  // Weights 3 and 1, scaled to a sum of 8000, give 6000 and 2000.
  const double expect = 6000 * std::sin(k * 2 * M_PI * 100 / 44100) + 2000 * std::sin(k * 2 * M_PI * 300 / 44100);
  EXPECT_NEAR(m[k], expect, 1.0);
}

TEST(SoundSynthesizer, PlaysOnRisingEdgesOnly) {
  // The played tone goes to tone.raw in the desk's folder.
  MathDesk d({{"SOUND_DEVICE", "file:'tone.raw',raw"}});
  const int i = d.Place(SYNTHSOUND_TYPE, {{0, 0.0}, {1, 441.0}, {2, 12.0}, {3, 0.001}});
  // Mode 2, the sine, matching the reference call below.
  d[i].choice = 2;
  d.Run(i);
  d.Set(i, 0, 5.0);
  d.Run(i);
  // Duration raised to 0.01 s (441 samples), amplitude lowered to 10.
  const std::string raw = ReadAll(d.folder.path() / "tone.raw");
  // 441 samples of 2 bytes each.
  ASSERT_EQ(raw.size(), 882u);
  const std::vector<int16_t> s = SynthesizeSamples(441.0, 32000, 0.01, 2, 10, 20, 70, 0, nullptr, nullptr);
  // The played bytes equal the synthesizer's samples byte for byte, in the machine's byte order.
  EXPECT_EQ(std::memcmp(raw.data(), s.data(), raw.size()), 0);
  // Removed, so the falling edge below can be shown to play nothing.
  fs::remove(d.folder.path() / "tone.raw");
  d.Set(i, 0, 0.0);  // falling: nothing
  d.Run(i);
  EXPECT_FALSE(fs::exists(d.folder.path() / "tone.raw"));
}

TEST(SoundSynthesizer, DialogAndHarmonicTable) {
  MathDesk d;
  const int i = d.Place(SYNTHSOUND_TYPE);
  // The attack starts at 10 and the multiplier at 70, the values the formula test passes to the
  // synthesizer.
  EXPECT_EQ(d[i].setting, 10);
  EXPECT_EQ(d[i].multiplier, 70);
  // Harmonic mode, the Square Wave preset from the table.
  xvt_test_script_dialog(4558, XvtDlgScript().Choose(11, 18).Press(1));
  xvt_test_script_dialog(9743, XvtDlgScript().Choose(5, 3).Press(6).Text(11, "5").Press(1));
  EXPECT_TRUE(PartClassOf(SYNTHSOUND_TYPE).Dialog(d.win(), i));
  // Mode 3 with attack 5, which is also saved in the settings; the preset gives eight harmonics,
  // the second with 3000 and weight 0.333.
  EXPECT_EQ(d[i].choice, 3);
  EXPECT_EQ(d[i].setting, 5);
  EXPECT_EQ(d[i].choice2, 8);
  EXPECT_EQ(d[i].shorts[1], 3000);
  EXPECT_DOUBLE_EQ(d[i].doubles[1], 0.333);  // as the table shows it
  EXPECT_EQ(SettingsGetInt("SYNTHSOUND_ATTACK", 0), 5);
  // A malformed line keeps the table open with a note; Cancel then.
  xvt_test_script_dialog(4558, XvtDlgScript().Press(20).Press(1).Press(2));
  xvt_test_script_dialog(9743, XvtDlgScript().Press(6).Press(2));
  EXPECT_FALSE(PartClassOf(SYNTHSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d[i].choice2, 8);
  // Button 3 of the part dialog deletes the part.
  xvt_test_script_dialog(9743, XvtDlgScript().Press(3));
  EXPECT_TRUE(PartClassOf(SYNTHSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d.ws.partCount, i);
}

TEST(SoundSynthesizer, TableTextRoundTripAndNotes) {
  MathDesk d;
  const int i = d.Place(SYNTHSOUND_TYPE);
  // Another preset, of fourteen harmonics: the third weight is 0.99 and the fourteenth entry is
  // 14000.
  xvt_test_script_dialog(4558, XvtDlgScript().Choose(11, 1).Press(1));
  xvt_test_script_dialog(9743, XvtDlgScript().Choose(5, 3).Press(6).Press(1));
  ASSERT_TRUE(PartClassOf(SYNTHSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d[i].choice2, 14);
  EXPECT_DOUBLE_EQ(d[i].doubles[2], 0.99);
  EXPECT_EQ(d[i].shorts[13], 14000);
  // The table shown again reads back the same.
  xvt_test_script_dialog(4558, XvtDlgScript().Press(1));
  xvt_test_script_dialog(9743, XvtDlgScript().Press(6).Press(1));
  ASSERT_TRUE(PartClassOf(SYNTHSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d[i].choice2, 14);
  EXPECT_DOUBLE_EQ(d[i].doubles[13], 0.03);
}

// A desk with one Sound Reader, base name sound, its trigger term wired to a source.
struct ReaderDesk : MathDesk {
  int part = -1;
  ReaderDesk() {
    part = SoundReaderCreateWith(win(), "Sound Reader ", "sound", 1);
    Drop(part, 300, 300);
    Wire(part, 0, AddSource(0.0));
  }
  // Low then high: one rising edge per call.
  void Read() {
    Set(part, 0, 0.0);
    Run(part);
    Set(part, 0, 5.0);
    Run(part);
  }
};

TEST(SoundReader, ReadsNumberedFilesAndFreesItsArrayOnFailure) {
  ReaderDesk d;
  // sox writes 0.01 s of 16-bit stereo at 11025 Hz, which is 110 whole frames.
  std::system("sox -n -r 11025 -b 16 -c 2 sound3.wav synth 0.01 sine 300 2>/dev/null");
  // The number 3 on term 1 picks sound3.wav.
  d.Wire(d.part, 1, d.AddSource(3.0));
  d.Read();
  EXPECT_TRUE(IsArray(d[d.part].term[2].value));
  // Term 3 gives the channel count and term 4 the rate.
  EXPECT_EQ(d[d.part].term[3].value, 2.0);
  EXPECT_EQ(d[d.part].term[4].value, 11025.0);
  int t = -1;
  ASSERT_TRUE(ArrayFind(d[d.part].term[2].value, &t));
  EXPECT_EQ(ArrayElementCountAt(t), 110);
  EXPECT_EQ(ArrayTypeCodeAt(t, 1), 'S');
  // No sound4.wav exists, so the output becomes NOVALUE, the channel count 0, and the array slot
  // is cleared.
  d.Set(d.part, 1, 4.0);
  d.Read();
  EXPECT_EQ(d[d.part].term[2].value, NOVALUE);
  EXPECT_EQ(d[d.part].term[3].value, 0.0);
  EXPECT_EQ(d[d.part].arraySlots[0], 0.0);
}

TEST(SoundReader, DialogOkCancelDelete) {
  MathDesk d;
  const int i = SoundReaderCreateWith(d.win(), "Sound Reader ", "sound", 1);
  d.Drop(i, 300, 300);
  // Button 12 is OK, 13 is Cancel and 14 is Delete.
  xvt_test_script_dialog(8824, XvtDlgScript().Text(21, "voice").Press(12));
  EXPECT_TRUE(PartClassOf(SOUNDREADER_TYPE).Dialog(d.win(), i));
  EXPECT_STREQ(d[i].text2, "voice");
  xvt_test_script_dialog(8824, XvtDlgScript().Text(21, "other").Press(13));
  EXPECT_FALSE(PartClassOf(SOUNDREADER_TYPE).Dialog(d.win(), i));
  EXPECT_STREQ(d[i].text2, "voice");
  xvt_test_script_dialog(8824, XvtDlgScript().Press(14));
  EXPECT_TRUE(PartClassOf(SOUNDREADER_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d.ws.partCount, i);
}

TEST(AudioCapture, RecordsFromTheNullDeviceAndIgnoresBadSettings) {
  MathDesk d({{"CAPTURE_DEVICE", "null"}});
  // Term 1 triggers, term 2 is the rate and term 3 the duration in seconds: one second at 8000 Hz
  // gives 8000 samples.
  const int i = d.Place(AUDIOCAPTURE_TYPE, {{1, 0.0}, {2, 8000.0}, {3, 1.0}});
  EXPECT_EQ(d[i].choice, 1);
  d.Run(i);
  d.Set(i, 1, 2.0);  // exactly 2.0 counts as high here
  d.Run(i);
  int t = -1;
  ASSERT_TRUE(ArrayFind(d[i].term[0].value, &t));
  EXPECT_EQ(ArrayElementCountAt(t), 8000);
  EXPECT_EQ(ArrayTypeCodeAt(t, 0), 'S');
  const double id = d[i].term[0].value;
  // For rates 9 and 160001, each rising edge leaves the output holding the same array id.
  for (double rate : {9.0, 160001.0}) {
    d.Set(i, 1, 0.0);
    d.Run(i);
    d.Set(i, 2, rate);
    d.Set(i, 1, 5.0);
    d.Run(i);
    EXPECT_EQ(d[i].term[0].value, id);
  }
  // After a falling edge the rate returns to 8000 Hz with half a second's duration; the output
  // still holds the same id.
  d.Set(i, 1, 0.0);
  d.Run(i);
  d.Set(i, 2, 8000.0);
  d.Set(i, 3, 0.5);
  d.Set(i, 1, 5.0);
  d.Run(i);
  EXPECT_EQ(d[i].term[0].value, id);
}

TEST(AudioCapture, NoDeviceGivesZeroAndTheCircuitGoesOn) {
  // hw:77 names no device here, so the capture yields 0 and the part still runs.
  MathDesk d({{"CAPTURE_DEVICE", "hw:77"}});
  const int i = d.Place(AUDIOCAPTURE_TYPE, {{1, 0.0}, {2, 8000.0}, {3, 1.0}});
  d.Run(i);
  d.Set(i, 1, 5.0);
  d.Run(i);
  EXPECT_EQ(d[i].term[0].value, 0.0);
  // Mode 0 is chosen with OK and saved as AUDIOCAPTURE_MODE.
  xvt_test_script_dialog(3736, XvtDlgScript().Choose(21, 0).Press(1));
  EXPECT_TRUE(PartClassOf(AUDIOCAPTURE_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d[i].choice, 0);
  EXPECT_EQ(SettingsGetInt("AUDIOCAPTURE_MODE", 1), 0);
  const int before = d.ws.partCount;
  // Button 3 deletes the part.
  xvt_test_script_dialog(3736, XvtDlgScript().Press(3));
  EXPECT_TRUE(PartClassOf(AUDIOCAPTURE_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d.ws.partCount, before - 1);
}

TEST(PlaySound, DialogListsTheSoundsOrSaysThereAreNone) {
  MathDesk d;
  // With no wave files in the folder, the new-part dialog is refused with a message and no part is
  // made.
  EXPECT_FALSE(PartClassOf(PLAYSOUND_TYPE).Dialog(d.win(), -1));
  EXPECT_NE(xvt_test_last_message(XVT_MSG_MESSAGE).find("First copy some wave files of type wav"), std::string::npos);
  EXPECT_EQ(d.ws.partCount, 0);
  // Two 8-bit mono files; as the choices below show, entry 0 is Bell.chime.wav and entry 1 is
  // Click.wav.
  std::system("sox -n -r 8000 -b 8 -c 1 Bell.chime.wav synth 0.01 sine 500 2>/dev/null");
  std::system("sox -n -r 8000 -b 8 -c 1 Click.wav synth 0.01 sine 900 2>/dev/null");
  xvt_test_script_dialog(9543, XvtDlgScript().Press(6).Choose(5, 1).Press(1));
  ASSERT_TRUE(PartClassOf(PLAYSOUND_TYPE).Dialog(d.win(), -1));
  const int i = d.ws.partCount - 1;
  d.Drop(i, 300, 300);
  EXPECT_STREQ(d[i].name, "Click.wav");
  const XvtDlgSnapshot& shot = xvt_test_dialogs().back();
  // For a new part, control 3, the delete button used later, is hidden.
  EXPECT_FALSE(shot.Find(3)->visible);
  // Cancel keeps Click.wav.
  xvt_test_script_dialog(9543, XvtDlgScript().Choose(5, 0).Press(2));
  EXPECT_FALSE(PartClassOf(PLAYSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_STREQ(d[i].name, "Click.wav");
  xvt_test_script_dialog(9543, XvtDlgScript().Choose(5, 0).Press(1));
  EXPECT_TRUE(PartClassOf(PLAYSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_STREQ(d[i].name, "Bell.chime.wav");
  // Chosen with the mouse, as a user does.
  xvt_test_script_dialog(9543, XvtDlgScript().ClickEntry(5, 1).Press(1));
  EXPECT_TRUE(PartClassOf(PLAYSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_STREQ(d[i].name, "Click.wav");
  xvt_test_script_dialog(9543, XvtDlgScript().Press(3));
  EXPECT_TRUE(PartClassOf(PLAYSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d.ws.partCount, i);
}

// The sound's name is drawn inside the body; nothing is drawn under it.
TEST(PlaySound, NameInsideTheBodyAndNoLabelUnderIt) {
  MathDesk d;
  // Created directly by name, without a dialog.
  const int i = PlaySoundCreateWith(d.win(), "Bell.chime.wav");
  ASSERT_GE(i, 0);
  d.Drop(i, 300, 250);
  XVT_IMAGE img = d.Render(i);
  const RCT body = d[i].bodyRect;
  // Counts pure black pixels in the rows from top to bottom - 1, across the body widened by 20
  // pixels on each side.
  auto inked = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = body.left - 20; x < body.right + 20; ++x)
        if (vxtest::Rgb(xvt_image_get_pixel(img, x, y)) == 0) ++n;
    return n;
  };
  // The rows inside the body below its top 40 pixels must carry ink from the name.
  EXPECT_GT(inked(body.top + 40, body.bottom - 2), 10);  // "Bell.chime" at +24
  // The 22 rows just under the body stay free of ink.
  EXPECT_EQ(inked(body.bottom + 2, body.bottom + 24), 0);
  xvt_image_destroy(img);
}

TEST(ArraySound, DialogAddsTheExtension) {
  MathDesk d;
  const int i = d.Place(ARRAYSOUND_TYPE);
  // The typed name tone gets .wav added.
  xvt_test_script_dialog(9753, XvtDlgScript().Text(21, "tone").Press(1));
  EXPECT_TRUE(PartClassOf(ARRAYSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_STREQ(d[i].text2, "tone.wav");
  // Cancel keeps tone.wav.
  xvt_test_script_dialog(9753, XvtDlgScript().Text(21, "x").Press(2));
  EXPECT_FALSE(PartClassOf(ARRAYSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_STREQ(d[i].text2, "tone.wav");
  // Button 3 deletes the part.
  xvt_test_script_dialog(9753, XvtDlgScript().Press(3));
  EXPECT_TRUE(PartClassOf(ARRAYSOUND_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d.ws.partCount, i);
}

TEST(SerialCommunications, KeepsItsSettingsAndCarriesNoValue) {
  MathDesk d;
  const int i = d.Place(SERIALCOMMUNICATION_TYPE, {{1, 0.0}, {2, 0.0}, {3, 1.0}});
  d.Run(i);
  // After a run the part has a value, but its output is NOVALUE.
  EXPECT_EQ(d[i].hasValue, 1);
  EXPECT_EQ(d[i].term[0].value, NOVALUE);
  // Button 11 is OK and saves both choices; 13 is Cancel and 14 is Delete.
  xvt_test_script_dialog(2678, XvtDlgScript().Choose(21, 2).Choose(31, 7).Press(11));
  EXPECT_TRUE(PartClassOf(SERIALCOMMUNICATION_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d[i].choice, 2);
  EXPECT_EQ(d[i].choice2, 7);
  xvt_test_script_dialog(2678, XvtDlgScript().Choose(21, 0).Press(13));
  EXPECT_FALSE(PartClassOf(SERIALCOMMUNICATION_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d[i].choice, 2);
  const int before = d.ws.partCount;
  xvt_test_script_dialog(2678, XvtDlgScript().Press(14));
  EXPECT_TRUE(PartClassOf(SERIALCOMMUNICATION_TYPE).Dialog(d.win(), i));
  EXPECT_EQ(d.ws.partCount, before - 1);
}

// A short wave file, for the planted links ("plain.wav" inside, "far.wav"
// outside, reached through "linked/" and "direct.wav").
std::string ShortWave() {
  // Every byte after the header is set to 200.
  std::vector<uint8_t> image = WaveImageNew(1, 8000, 8, 80);
  std::fill(image.begin() + WAVE_HEADER_SIZE, image.end(), 200);
  return std::string(image.begin(), image.end());
}

// Plants its files in the given folder, with far.wav holding ShortWave's image.
struct SoundLinksPlanted : vxtest::PlantedLinks {
  explicit SoundLinksPlanted(const fs::path& inside) : PlantedLinks(inside, "far.wav", ShortWave(), "direct.wav") {}
};

struct LinkCase {
  const char* base;  // without ".wav"
  bool read;
};
// Only the fixture's own file is read; both routes through a link must be refused.
const LinkCase kLinkCases[] = {
    {"plain", true},       // the fixture's own file: read
    {"linked/far", false}, // through a linked folder
    {"direct", false},     // a linked file
};

// Each case runs once for Sound Reader and once for Play Sound.
class SoundLinks : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SoundLinks, SoundReaderDoesNotReadThroughALinkPlantedInItsFolder) {
  const LinkCase& c = GetParam();
  ReaderDesk d;
  SoundLinksPlanted links(d.folder.path());
  ASSERT_TRUE(fs::exists(d.folder.path() / "plain.wav"));
  ASSERT_TRUE(fs::exists(links.outside / "far.wav"));
  // The base name goes into text2 without .wav; with no number wired, the reader looks for the
  // base name plus .wav.
  std::snprintf(d[d.part].text2, PART_TEXT_SIZE, "%s", c.base);
  d.Read();
  EXPECT_EQ(IsArray(d[d.part].term[2].value), c.read);
}

TEST_P(SoundLinks, PlaySoundDoesNotPlayThroughALinkPlantedInItsFolder) {
  const LinkCase& c = GetParam();
  MathDesk d({{"SOUND_DEVICE", "file:'played.raw',raw"}});
  // Sets up the folders, so the Sounds folder exists before the links are planted in it.
  ASSERT_TRUE(InitDirectories());
  SoundLinksPlanted links(FolderPath(FOLDER_SOUNDS));
  ASSERT_TRUE(fs::exists(FolderPath(FOLDER_SOUNDS) / "plain.wav"));
  ASSERT_TRUE(fs::exists(links.outside / "far.wav"));
  PlaySoundFile((std::string(c.base) + ".wav").c_str());
  // played.raw is checked only after SoundWaitIdle returns.
  SoundWaitIdle();
  EXPECT_EQ(fs::exists(d.folder.path() / "played.raw"), c.read);
}

// Runs both link tests for each of the three cases.
INSTANTIATE_TEST_SUITE_P(Cases, SoundLinks, ::testing::ValuesIn(kLinkCases));

// Array Sound writes beneath its folder only. A refused name is said once on
// the error stream however often it comes; a name that fails for another
// reason (a plain file named as a folder) is not taken for a link.
TEST(ArraySound, WritesOnlyInsideItsFolderAndSaysARefusalOnce) {
  MathDesk d;
  SoundLinksPlanted links(d.folder.path());
  const std::vector<uint8_t> image = ArraySoundBuildWave(8000, MathDesk::Make({2}, {{1.0, 2.0}}));
  ASSERT_FALSE(image.empty());
  // An absolute path outside the folder.
  const std::string far = (links.outside / "abs.wav").string();
  // An absolute path inside the folder, which is written.
  const std::string near = (d.folder.path() / "whole.wav").string();
  // The folder's own name plus -up.wav; reached with ../ it would land beside the folder.
  const std::string up = d.folder.path().filename().string() + "-up.wav";  // beside the folder
  const struct {
    std::string name;
    fs::path lands;  // where the file is written, or would be
    bool written;
    const char* said;  // nullptr: nothing
  } cases[] = {
      {"out.wav", d.folder.path() / "out.wav", true, nullptr},
      {near, near, true, nullptr},
      {"linked/out.wav", links.outside / "out.wav", false, "is not written: it is reached through a link"},
      {far, far, false, "is not written: it lies outside the Sounds folder"},
      {"../" + up, d.folder.path().parent_path() / up, false, "is not written: names with \"..\""},
      {"plain.wav/in.wav", d.folder.path() / "plain.wav" / "in.wav", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    // Each name is tried three times, so a message said once per name can be told from one said on
    // every try.
    for (int again = 0; again < 3; ++again)
      EXPECT_EQ(ArraySoundWriteFile(c.name.c_str(), image.data(), static_cast<uint32_t>(image.size())), c.written);
    const std::string said = testing::internal::GetCapturedStderr();
    // Whether the file exists where it would land must match whether the write succeeded.
    EXPECT_EQ(fs::exists(c.lands), c.written);
    // Names with no expected message must leave stderr empty, the plain file used as a folder
    // included.
    if (!c.said) {
      EXPECT_EQ(said, "");
      continue;
    }
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    // The only newline is the last character, so the message was written once in three tries.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said more than once: " << said;
  }
}

}  // namespace
