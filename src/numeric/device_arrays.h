// Arrays made from what a device or a peer delivered: a socket reply as a
// text array or as an array of numbers, and a sound recording as an array of
// samples, each in slot 0 of the calling part (reused while its shape fits).
#pragma once

#include <cstdint>

struct Part;

// One element of the smallest text type holding the reply (Text 16 ..
// Text 2048); false for a longer reply.
bool SocketClientArrayOp(Part* parts, int partIndex, const char* reply);
// One Double element per field of the reply (fields split at blanks, tabs
// and commas, a run counting once); each is the number at the field's start.
bool SocketClientArrayOp2(Part* parts, int partIndex, const char* reply);

// Records byteCount bytes of one channel into slot 0 (Character cells for 1
// byte per sample, Short cells for 2) through record, which fills the cells
// and returns 0 on success.
using SampleRecorder = int (*)(void* cells, uint32_t byteCount, uint32_t rate, uint32_t bytesPerSample,
                               uint32_t channels);
bool AudioCaptureArrayOp(Part* parts, int partIndex, uint32_t byteCount, uint32_t rate,
                         uint32_t bytesPerSample, uint32_t channels, SampleRecorder record);
