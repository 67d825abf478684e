// JPEG files of the program: reading a file into a part's ImageArray,
// writing an ImageArray or a toolkit image to a file, and saving a part's
// off-screen picture through the save dialog. Failures never end the
// program: a file that cannot be opened, created or decoded gives a message
// and a false result.
#pragma once

#include <cstdint>
#include <string>

#include "core/part.h"
#include "toolkit/xvt_types.h"

// Reads the JPEG named by the Image Reader's second text (plus the name
// input's suffix) into the part's array slot 0. values are the part's input
// values in pin order (values[1] is the name input).
bool ImageReaderJpegOp(Part* parts, int part, const double* values);
// Writes the ImageArray arrayValue to the file named by the part's name text
// (plus nameValue's suffix; NOVALUE for none).
bool ImageWriterJpegOp(Part* parts, int part, double arrayValue, double nameValue);
// Writes a toolkit image to the named file (relative to the current folder).
bool WriteImageJpeg(const char* name, XVT_IMAGE image);
// The same for a name from circuit data (from JpegPartFileName): inside the
// start-up folder, reached without following links.
bool WriteImageJpegInStartup(const char* name, XVT_IMAGE image);
// Asks for a file and saves part's pixmap of the workspace window into it;
// the clock of a running workspace stands still while the dialog is up.
bool SaveImageDialog(WINDOW win, int part);
// The same for a pixmap given directly; the clock is not touched.
bool SaveImageJpegTo(PIXMAP pmap);

// The picture of a pixmap written to path; false with the reason in *error.
bool SavePixmapJpeg(PIXMAP pmap, const char* path, std::string* error);
// The file name of a part operation, relative to the start-up folder: the
// text, the name input's suffix and ".jpg" unless the name ends in it. False
// when the name would leave the start-up folder.
bool JpegPartFileName(const char* text, bool withSuffix, double suffixValue, std::string* path);
// The CRC of the file a part's name text stands for, read beneath the
// start-up folder without following a link; 0 when it cannot be read.
uint32_t JpegPartFileCrc(const char* text);
