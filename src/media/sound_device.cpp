/*
 * Plays WAVE images and records PCM through ALSA on the device names taken from the settings.
 * Prepare parses and copies a sound into a Playing record, and Play writes that record to the
 * device in chunks. The single Player holds the thread and record of the sound playing now, and
 * starting any sound first stops and joins the old one. Recording runs on a worker with its own
 * buffer under a deadline derived from the byte count, and the buffer is copied out only on
 * success. Both paths silence ALSA's own messages and tell an unopenable device once.
 */
#include "media/sound_device.h"

#include <alsa/asoundlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/wave_file.h"
#include "support/blocking_wait.h"
#include "support/say_once.h"
#include "support/settings.h"

namespace {
// Matches ALSA's error-handler signature and discards every message.
void Silent(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

void SoundQuietAlsa() {
  // A local static is initialised once even with several threads, so the handler is installed on
  // the first call only.
  static const bool done = [] {
    snd_lib_error_set_handler(Silent);
    return true;
  }();
  (void)done;
}

namespace {

// Said where a user started from the desktop looks too; said on the player
// or recorder thread, it reaches the status lines from the event thread.
void TellOnce(const char* what, const char* device, int err) {
  SayOnce(std::string(what) + " \"" + device + "\" cannot be opened (" + snd_strerror(err) +
          "); going on without it.");
}

// One sound being played, owned by the player thread.
struct Playing {
  // A copy of the caller's image, so the caller's buffer may go away while the sound plays.
  std::vector<uint8_t> image;
  WavInfo info;
  std::string device;
  // Set by Player::Stop and read by the write loop between chunks; a stopped sound is dropped, not
  // drained.
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  // Cleared when the device cannot be opened or configured; the waiting path returns it.
  bool opened = true;
};

void Play(Playing& s) {
  SoundQuietAlsa();
  snd_pcm_t* pcm = nullptr;
  const int err = snd_pcm_open(&pcm, s.device.c_str(), SND_PCM_STREAM_PLAYBACK, 0);
  if (err < 0) {
    TellOnce("The sound output", s.device.c_str(), err);
    s.opened = false;
    return;
  }
  // Only 8 or 16 bits reach here, since WavParse and Prepare refuse others. 8-bit WAVE samples are
  // unsigned and 16-bit ones are signed little-endian. The last two arguments of the call below
  // allow resampling and ask for 200000 microseconds (0.2 s) of latency.
  const snd_pcm_format_t format = s.info.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  if (snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(s.info.channels),
                         s.info.rate, 1, 200000) < 0) {
    snd_pcm_close(pcm);
    s.opened = false;
    return;
  }
  // Stereo 16-bit gives 4 bytes per frame, so 10000 present data bytes are 2500 frames, written as
  // 1024, 1024 and 452.
  const size_t frameBytes = static_cast<size_t>(s.info.channels * s.info.bits / 8);
  const uint8_t* data = s.image.data() + s.info.dataOffset;
  snd_pcm_uframes_t left = s.info.dataPresent / frameBytes;
  while (left > 0 && !s.stop) {
    const snd_pcm_uframes_t chunk = left < 1024 ? left : 1024;
    snd_pcm_sframes_t n = snd_pcm_writei(pcm, data, chunk);
    // An underrun or suspend is recovered quietly; if recovery also fails, the rest of the sound
    // is abandoned.
    if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
    if (n < 0) break;
    data += static_cast<size_t>(n) * frameBytes;
    left -= static_cast<snd_pcm_uframes_t>(n);
  }
  // Stopping discards what is queued at once; a sound that ran out is drained so its tail is
  // heard.
  if (s.stop) snd_pcm_drop(pcm);
  else snd_pcm_drain(pcm);
  snd_pcm_close(pcm);
}

// The one asynchronous player.
struct Player {
  std::mutex m;
  std::thread thread;
  // Keeps the record alive beside the thread's own copy of the pointer; Stop resets it after the
  // join.
  std::shared_ptr<Playing> current;
  void Stop() {
    std::lock_guard lock(m);
    if (current) current->stop = true;
    // The join happens under the lock, so a second Stop or a new start waits until the old thread
    // has finished.
    if (thread.joinable()) thread.join();
    current.reset();
  }
  ~Player() { Stop(); }
};
Player& ThePlayer() {
  static Player p;
  return p;
}

std::shared_ptr<Playing> Prepare(const uint8_t* image, size_t size) {
  auto s = std::make_shared<Playing>();
  s->image.assign(image, image + size);
  if (!WavParse(s->image.data(), s->image.size(), &s->info)) return nullptr;
  // A rate outside 1..1000000 is refused before a device is touched.
  if (s->info.rate < 1 || s->info.rate > 1000000) return nullptr;
  char dev[256];
  s->device = SoundOutputDevice(dev, sizeof dev);
  return s;
}

}  // namespace

const char* SoundOutputDevice(char* buf, int size) {
  // A missing or empty setting becomes "default".
  if (SettingsGetString("SOUND_DEVICE", buf, size) != SETTINGS_OK || !buf[0]) std::snprintf(buf, size, "default");
  return buf;
}

const char* SoundInputDevice(char* buf, int size) {
  if (SettingsGetString("CAPTURE_DEVICE", buf, size) != SETTINGS_OK || !buf[0]) std::snprintf(buf, size, "default");
  return buf;
}

bool SoundPlayImage(const uint8_t* image, size_t size, bool wait) {
  auto s = Prepare(image, size);
  if (!s) return false;
  Player& p = ThePlayer();
  // Any earlier sound is cut off before either path starts.
  p.Stop();
  if (wait) {
    // Play runs while the windows repaint, and the call returns when it ends; messages said during
    // it are shown afterwards.
    RunWhileRepainting([s] { Play(*s); }, -1);
    SayOnceShowPending();
    return s->opened;
  }
  std::lock_guard lock(p.m);
  p.current = s;
  // The thread captures its own shared pointer, so the record outlives a reset of current.
  p.thread = std::thread([s] {
    Play(*s);
    s->done = true;
  });
  return true;
}

void SoundWaitIdle() {
  Player& p = ThePlayer();
  std::lock_guard lock(p.m);
  // Waits for the sound to end by itself; unlike Stop, it does not set stop.
  if (p.thread.joinable()) p.thread.join();
  p.current.reset();
}

int WaveInRecord(void* buffer, uint32_t byteCount, uint32_t rate, uint32_t bytesPerSample, uint32_t channels) {
  // Returns -EINVAL for anything but 1 or 2 bytes per sample, 1 or 2 channels and a positive rate.
  if ((bytesPerSample != 1 && bytesPerSample != 2) || channels < 1 || channels > 2 || rate < 1) return -EINVAL;
  char dev[256];
  const std::string device = SoundInputDevice(dev, sizeof dev);
  // The recording runs on a worker with its own buffer, so that a device
  // that stops delivering cannot hold the program past the deadline.
  struct Job {
    std::vector<uint8_t> data;
    std::atomic<int> result{-EIO};
    std::atomic<bool> stop{false};
  };
  // Shared with the worker, so the buffer stays valid if the call returns at the deadline while
  // the worker still runs.
  auto job = std::make_shared<Job>();
  job->data.resize(byteCount);
  const uint32_t frameBytes = bytesPerSample * channels;
  auto work = [job, device, rate, bytesPerSample, channels, frameBytes] {
    SoundQuietAlsa();
    snd_pcm_t* pcm = nullptr;
    int err = snd_pcm_open(&pcm, device.c_str(), SND_PCM_STREAM_CAPTURE, 0);
    if (err < 0) {
      TellOnce("The sound input", device.c_str(), err);
      job->result = err;
      return;
    }
    // A failure here skips the loop, closes the device and becomes the result.
    err = snd_pcm_set_params(pcm, bytesPerSample == 1 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE,
                             SND_PCM_ACCESS_RW_INTERLEAVED, channels, rate, 1, 200000);
    uint8_t* out = job->data.data();
    // Bytes beyond a whole number of frames are never read, so they stay zero.
    snd_pcm_uframes_t left = job->data.size() / frameBytes;
    while (err >= 0 && left > 0 && !job->stop) {
      snd_pcm_sframes_t n = snd_pcm_readi(pcm, out, left < 1024 ? left : 1024);
      if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
      if (n < 0) {
        err = static_cast<int>(n);
        break;
      }
      out += static_cast<size_t>(n) * frameBytes;
      left -= static_cast<snd_pcm_uframes_t>(n);
    }
    snd_pcm_close(pcm);
    job->result = err < 0 ? err : 0;
  };
  // 88200 bytes at 44100 Hz, mono 16-bit, are 88200 / 88200 + 1 = 2 seconds, so the deadline is (2
  // + 5) * 1000 = 7000.
  const int64_t seconds = static_cast<int64_t>(byteCount) / (static_cast<int64_t>(rate) * frameBytes) + 1;
  const bool ended = RunWhileRepainting(work, (seconds + 5) * 1000);
  SayOnceShowPending();
  if (!ended) {
    // The worker ends at its next read; its buffer is left to it.
    job->stop = true;
    return -ETIMEDOUT;
  }
  if (job->result != 0) return job->result;
  // The whole buffer is copied only when every frame was read.
  std::memcpy(buffer, job->data.data(), job->data.size());
  return 0;
}
