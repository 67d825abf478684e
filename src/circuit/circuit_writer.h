// The circuit file writer: a workspace becomes one circuit document, sealed
// with the CRC of its body. The same part writer serialises parts for the
// clipboard. Saving writes a temporary file beside the target and renames it
// over the old file only when every write and the CRC patch succeeded.
#pragma once

#include <cstdint>
#include <cstdio>

#include "toolkit/xvt_types.h"

struct Part;
struct Workspace;

// Room for any escaped part text (every character an entity).
inline constexpr int ESCAPED_TEXT_SIZE = 512 * 5 + 8;

// Functions taking (file, buffer, size) write to whichever is given and
// return the bytes produced; with neither they only count.
int32_t WriteWorkspaceSettingsXml(FILE* f, char* buf, int32_t size, Workspace* ws);
int32_t WriteLessonUserXml(FILE* f, char* buf, int32_t size, Workspace* ws);
int32_t WriteLessonStepsXml(Workspace* ws, FILE* f, int32_t partIndex, int32_t* nextStep);
int32_t WritePartXml(FILE* f, char* buf, int32_t size, Part* parts, int32_t index);
// Replaces "&", "<" and ">" by their entities; the result is cut at an
// entity boundary so that it fits size bytes with its NUL.
void EscapeXmlText(const char* text, char* out, int32_t size);
// Writes the body CRC into the header of a written file; false when the
// file is not a circuit document or a read or write failed.
bool PatchCircuitCrc(const char* path);
// The name used in window and print titles: the name cut at its last ".".
void CircuitBaseName(const char* fileName, char* out, int32_t size);

// Writes the whole document of a workspace (its parts array) to path through
// a temporary file in the same folder; false, with the old file untouched,
// when anything failed.
bool WriteCircuitFile(const char* path, Workspace* ws);

// Saves the window's workspace (asking for a file when it has none, when
// saveAs is set, or when it holds a lesson); true when the file was written.
bool SaveCircuit(WINDOW win, int16_t saveAs);
