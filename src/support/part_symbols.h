// Part type symbols and versions: the upper-case symbol by which a circuit
// file names each of the 347 part types, the current version of each type,
// and the warnings a load gives for parts of older or newer versions. Also
// the small text routines that the file code and the parts share.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/part.h"
#include "toolkit/xvt_types.h"

// Symbol of every type id 0..346. Empty texts mark ids that were never used;
// the ids no family implements keep their symbols so that files naming them
// still load.
inline constexpr const char* PartTypeSymbols[PART_TYPE_COUNT] = {
    /*   0 */ "UNDEFINED",
    /*   1 */ "THREEDSCALE",
    /*   2 */ "THREEDTRANSLATE",
    /*   3 */ "THREEDSPHERE",
    /*   4 */ "",
    /*   5 */ "THREEDCUBE",
    /*   6 */ "THREEDROTATE",
    /*   7 */ "",
    /*   8 */ "",
    /*   9 */ "STATUS",
    /*  10 */ "TWODBUTTON",
    /*  11 */ "TWODKNOB",
    /*  12 */ "TWODLABEL",
    /*  13 */ "TWODSHAPE",
    /*  14 */ "GEOMETRY",
    /*  15 */ "MEMORYSTACK",
    /*  16 */ "READONLYMEMORY",
    /*  17 */ "VECTOR",
    /*  18 */ "POINT",
    /*  19 */ "AXIS",
    /*  20 */ "TRAPIZOID",
    /*  21 */ "PARALLELOGRAM",
    /*  22 */ "CONSTANT",
    /*  23 */ "ATTENUATOR",
    /*  24 */ "READOUT",
    /*  25 */ "ADDER2",
    /*  26 */ "MULTIPLIER",
    /*  27 */ "INTEGRATOR",
    /*  28 */ "CHART2",
    /*  29 */ "WIRE2",
    /*  30 */ "MULTIPLEXER",
    /*  31 */ "STRIPCHART",
    /*  32 */ "LIMITER",
    /*  33 */ "FUNCTION",
    /*  34 */ "DATETIME",
    /*  35 */ "TRUE",
    /*  36 */ "FALSE",
    /*  37 */ "LED",
    /*  38 */ "ANDGATE",
    /*  39 */ "ORGATE",
    /*  40 */ "XORGATE",
    /*  41 */ "INVERTER",
    /*  42 */ "",
    /*  43 */ "LOGICANALYZER",
    /*  44 */ "PULSEGEN",
    /*  45 */ "INPUT",
    /*  46 */ "OUTPUT",
    /*  47 */ "INTEGCKT",
    /*  48 */ "LOGICTABLE",
    /*  49 */ "SWITCH",
    /*  50 */ "NOTE",
    /*  51 */ "MESSAGE",
    /*  52 */ "SUBTRACT",
    /*  53 */ "SAMPLEHOLD",
    /*  54 */ "ONESHOT",
    /*  55 */ "BUTTON",
    /*  56 */ "INDIGITAL",
    /*  57 */ "OUTDIGITAL",
    /*  58 */ "INANALOG",
    /*  59 */ "TRANSFORMER",
    /*  60 */ "VEHICLE",
    /*  61 */ "TRAFFICTEMPLATE",
    /*  62 */ "TRAFFICICON",
    /*  63 */ "ROAD",
    /*  64 */ "BARRIER",
    /*  65 */ "ANALOGCARTEMPLATE",
    /*  66 */ "ANALOGCARICON",
    /*  67 */ "PLAYSOUND",
    /*  68 */ "ELEVATOR",
    /*  69 */ "DATALOGGER",
    /*  70 */ "SCATTERCHART",
    /*  71 */ "SLIDER",
    /*  72 */ "FUNCGEN",
    /*  73 */ "BEAKER",
    /*  74 */ "DERIVATIVE",
    /*  75 */ "",
    /*  76 */ "SEGMENTDISPLAY",
    /*  77 */ "GATETEMPLATE",
    /*  78 */ "GATEICON",
    /*  79 */ "INFORMATION",
    /*  80 */ "TIMER",
    /*  81 */ "STEPPERMOTOR",
    /*  82 */ "DIVIDER",
    /*  83 */ "TRANSMITTER",
    /*  84 */ "RECEIVER",
    /*  85 */ "GLOBALPOSITION",
    /*  86 */ "TWODOVAL",
    /*  87 */ "TWODRECTANGLE",
    /*  88 */ "TWODTRIANGLE",
    /*  89 */ "TWODROTATE",
    /*  90 */ "TWODTRANSLATE",
    /*  91 */ "TWODSCALE",
    /*  92 */ "TWODCOMPRESS",
    /*  93 */ "TWODEXPAND",
    /*  94 */ "TWODREFERENCE",
    /*  95 */ "KEYBOARD",
    /*  96 */ "DISPLAY",
    /*  97 */ "READER",
    /*  98 */ "WRITER",
    /*  99 */ "THREEDSHAPE",
    /* 100 */ "THREEDEXPAND",
    /* 101 */ "THREEDCOMPRESS",
    /* 102 */ "THREEDPOINT",
    /* 103 */ "THREEDVECTOR",
    /* 104 */ "THREEDEXTRUSION",
    /* 105 */ "THREEDREVOLUTION",
    /* 106 */ "",
    /* 107 */ "THREEDREFERENCE",
    /* 108 */ "THREEDAXIS",
    /* 109 */ "THREEDIMPORT",
    /* 110 */ "THREEDCONE",
    /* 111 */ "THREEDCYLINDER",
    /* 112 */ "TWODMOUSE",
    /* 113 */ "SIGMA",
    /* 114 */ "PI",
    /* 115 */ "PIECHART",
    /* 116 */ "DATAFETCH",
    /* 117 */ "DATECOMPRESS",
    /* 118 */ "DATEEXPAND",
    /* 119 */ "SUNRISESET",
    /* 120 */ "MOONRISESET",
    /* 121 */ "PLANETPOSITION",
    /* 122 */ "MOONPHASE",
    /* 123 */ "MOONPOSITION",
    /* 124 */ "MESSAGE2",
    /* 125 */ "SUNPOSITION",
    /* 126 */ "HORIZONTALCOORDS",
    /* 127 */ "EQUATORIALCOORDS",
    /* 128 */ "ECLIPTICALCOORDS",
    /* 129 */ "SYNTHSOUND",
    /* 130 */ "THREEDLIGHT",
    /* 131 */ "ISPRIME",
    /* 132 */ "PIXELPAINTER",
    /* 133 */ "PIXELPICKER",
    /* 134 */ "OUTANALOG",
    /* 135 */ "INCOUNTER",
    /* 136 */ "ALLDIGITAL",
    /* 137 */ "OFFSET",
    /* 138 */ "ANALOGMETER",
    /* 139 */ "EXPORTER",
    /* 140 */ "TWODLENS",
    /* 141 */ "BITWISEEXPAND",
    /* 142 */ "BITWISECOMPRESS",
    /* 143 */ "DAQA_INDIGITAL",
    /* 144 */ "DAQA_OUTDIGITAL",
    /* 145 */ "DAQA_INANALOG",
    /* 146 */ "DAQA_OUTANALOG",
    /* 147 */ "DAQA_INCOUNTER",
    /* 148 */ "",
    /* 149 */ "ARRAYDATASTORE",
    /* 150 */ "ARRAYGETVALUE",
    /* 151 */ "ARRAYSTATISTICS",
    /* 152 */ "ARRAYPLOTTER",
    /* 153 */ "ARRAYSUBSET",
    /* 154 */ "TWODTRANSFORM",
    /* 155 */ "ARRAYLISTER",
    /* 156 */ "THREEDTRANSFORM",
    /* 157 */ "ARRAYCOMPRESS",
    /* 158 */ "ARRAYSYNTH",
    /* 159 */ "OUTERPRODUCT",
    /* 160 */ "ARRAYCONCAT",
    /* 161 */ "ARRAYSPLITTER",
    /* 162 */ "ARRAYJOINER",
    /* 163 */ "TEXTDISPLAY",
    /* 164 */ "ARRAYFINDVALUE",
    /* 165 */ "PLANETSTATISTICS",
    /* 166 */ "ARRAYEXPAND",
    /* 167 */ "ARRAYTABLE",
    /* 168 */ "ARRAYLINREGR",
    /* 169 */ "ARRAYSORTER",
    /* 170 */ "FTPGET",
    /* 171 */ "TWODEXPORTER",
    /* 172 */ "DOG",
    /* 173 */ "CURSORCONTROL",
    /* 174 */ "TWODDIAL",
    /* 175 */ "ARRAYSUM",
    /* 176 */ "ARRAYDOSPLINE",
    /* 177 */ "ARRAYGEOMETRY",
    /* 178 */ "ARRAYFINDINDEX",
    /* 179 */ "ARRAYLOOKUP",
    /* 180 */ "ARRAYSAVER",
    /* 181 */ "KEYPAD",
    /* 182 */ "TWODPOLY",
    /* 183 */ "ARRAYSHUFFLE",
    /* 184 */ "ARRAYREPLACE",
    /* 185 */ "ARRAYRAVEL",
    /* 186 */ "THREEDSURFACE",
    /* 187 */ "THREEDBLOB",
    /* 188 */ "ARRAYCONSTANT",
    /* 189 */ "ARRAYFORMAT",
    /* 190 */ "IMAGEWRITER",
    /* 191 */ "IMAGEREADER",
    /* 192 */ "IMAGEDISPLAY",
    /* 193 */ "ARRAYRANGES",
    /* 194 */ "ARRAYASSEMBLE",
    /* 195 */ "ARRAYCONVERTER",
    /* 196 */ "ARRAYMIRROR",
    /* 197 */ "FILEARRAYREADER",
    /* 198 */ "DIRECTORYARRAY",
    /* 199 */ "FILEARRAYWRITER",
    /* 200 */ "ARRAYREPEAT",
    /* 201 */ "ARRAYHISTOGRAM",
    /* 202 */ "ARRAYEDITOR",
    /* 203 */ "TIDEHEIGHT",
    /* 204 */ "ARRAYINVERTER",
    /* 205 */ "MATRIXMULTIPLY",
    /* 206 */ "DETERMINANT",
    /* 207 */ "DOTPRODUCT",
    /* 208 */ "CROSSPRODUCT",
    /* 209 */ "ARRAYSOUND",
    /* 210 */ "SOUNDREADER",
    /* 211 */ "ARRAYMAXMIN",
    /* 212 */ "IMAGEINVERT",
    /* 213 */ "IMAGEDIFFERENCE",
    /* 214 */ "IMAGEOFFSET",
    /* 215 */ "TWODIMAGEPROJ",
    /* 216 */ "SUDOKUHINT",
    /* 217 */ "TWODCANVAS",
    /* 218 */ "IMAGEMIXER",
    /* 219 */ "IMAGETHRESHOLD",
    /* 220 */ "ARRAYINTEGRATE",
    /* 221 */ "ARRAYDIFFERENT",
    /* 222 */ "LINEARFILTER",
    /* 223 */ "TWODTEXT",
    /* 224 */ "ARRAYTRANSPOSE",
    /* 225 */ "ARRAYFFT",
    /* 226 */ "ARRAYJOINER2",
    /* 227 */ "ARRAYSPLITTER2",
    /* 228 */ "SONOGRAPH",
    /* 229 */ "INRANGE",
    /* 230 */ "ARRAYFINDMATCH",
    /* 231 */ "SETDIFFERENCE",
    /* 232 */ "SETINTERSECTION",
    /* 233 */ "SETUNION",
    /* 234 */ "ISDRIVEN",
    /* 235 */ "THREEDTORUS",
    /* 236 */ "SUBSTRING",
    /* 237 */ "STRINGFIND",
    /* 238 */ "STRINGLENGTH",
    /* 239 */ "STRINGCRC",
    /* 240 */ "STRINGTRIMMER",
    /* 241 */ "ARRAYCONVOLUTION",
    /* 242 */ "ARRAYGENERATOR",
    /* 243 */ "STATEMACHINE",
    /* 244 */ "PIDCONTROLLER",
    /* 245 */ "SIMPLEXSOLVER",
    /* 246 */ "ARRAYTABBEDSAVER",
    /* 247 */ "ARRAYTABBEDREADER",
    /* 248 */ "ARRAYSINGVARDEC",
    /* 249 */ "ARRAYPOLYNOMIAL",
    /* 250 */ "ARRAYCHEBYSHEVFIT",
    /* 251 */ "ARRAYCHEBYSHEV",
    /* 252 */ "DATA2ARRAY",
    /* 253 */ "DAQB_INANALOG9",
    /* 254 */ "DAQB_OUTDIGITAL9",
    /* 255 */ "DAQB_OUTANALOG9",
    /* 256 */ "DAQB_INDIGITAL9",
    /* 257 */ "STRINGBUILDER",
    /* 258 */ "EXTA_GETSIGNAL",
    /* 259 */ "EXTA_GETRANGE",
    /* 260 */ "EXTA_GETSIGNALARRAY",
    /* 261 */ "EXTA_RECORD2TIME",
    /* 262 */ "EXTA_TIME2RECORD",
    /* 263 */ "EXTA_SEARCH4SIGNAL",
    /* 264 */ "LINEARFILTERA",
    /* 265 */ "EXTA_GETARCHIVE",
    /* 266 */ "EXTA_GETSIGSTRING",
    /* 267 */ "TWODPOINTINPOLY",
    /* 268 */ "ANYSTATE",
    /* 269 */ "EXTB_GETSIGNAL",
    /* 270 */ "STATENAME",
    /* 271 */ "EXTB_SENDCOMMAND",
    /* 272 */ "EXTB_ISINSTATE",
    /* 273 */ "ARRAYSEQUENCER",
    /* 274 */ "SEQUENCEINDEX",
    /* 275 */ "SEQUENCEPOS",
    /* 276 */ "ARRAYLABELER",
    /* 277 */ "ARRAYLABELS",
    /* 278 */ "ARRAYFILECRC",
    /* 279 */ "COLORMAKER",
    /* 280 */ "FILEOPEN",
    /* 281 */ "FILEREADONE",
    /* 282 */ "FILEWRITEONE",
    /* 283 */ "FILEGETPOSITION",
    /* 284 */ "FILESETPOSITION",
    /* 285 */ "FILEWRITEMANY",
    /* 286 */ "FILEREADMANY",
    /* 287 */ "MAKEDIRECTORY",
    /* 288 */ "FILEWRITESTRING",
    /* 289 */ "FILEREADSTRING",
    /* 290 */ "DIALOGOK",
    /* 291 */ "DIALOGYESNO",
    /* 292 */ "DIALOGVALUE",
    /* 293 */ "THREEDARRAYEXTRUDE",
    /* 294 */ "THREEDARRAYREVOLVE",
    /* 295 */ "MARQUARDT",
    /* 296 */ "TWODARC",
    /* 297 */ "ARRAYDATAGATHER",
    /* 298 */ "ARRAYZEROCROSSING",
    /* 299 */ "ARRAYSCAN",
    /* 300 */ "ARRAYPOLYNOMIALFIT",
    /* 301 */ "ARRAYSEGMENTER",
    /* 302 */ "ARRAYDIGITALSPLINE",
    /* 303 */ "ARRAYSIMPLEX",
    /* 304 */ "ARRAYPARAMETER",
    /* 305 */ "DAQB_INANALOG9U",
    /* 306 */ "DAQB_OUTDIGITAL9U",
    /* 307 */ "DAQB_OUTANALOG9U",
    /* 308 */ "DAQB_INDIGITAL9U",
    /* 309 */ "ARRAYFILEINFO",
    /* 310 */ "DATETOTEXT",
    /* 311 */ "AES_CYPHER",
    /* 312 */ "SELECTOR",
    /* 313 */ "CONFIGURE",
    /* 314 */ "REMOTE",
    /* 315 */ "GETSTATESTRING",
    /* 316 */ "EXTB_PUTSIGNAL",
    /* 317 */ "FILESKIP",
    /* 318 */ "BUSSIN",
    /* 319 */ "BUSSOUT",
    /* 320 */ "THREEDARRAYBENDER",
    /* 321 */ "SOCKETCLIENT",
    /* 322 */ "SOCKETCONNECT",
    /* 323 */ "MIDISEND",
    /* 324 */ "AUDIOCAPTURE",
    /* 325 */ "TWODIMAGE",
    /* 326 */ "ARRAYPARAMDIM",
    /* 327 */ "EXTA_GETHANDLE",
    /* 328 */ "DELAY",
    /* 329 */ "EXTA_RECORD2TIMESTRING",
    /* 330 */ "ARRAYRESAMPLE",
    /* 331 */ "ARRAYGRIDINPUT",
    /* 332 */ "ARRAYCOMBINE",
    /* 333 */ "ANALOGLATCH",
    /* 334 */ "ARRAYPERMUTE",
    /* 335 */ "IMAGESILHOUETTE",
    /* 336 */ "ARRAYMOTORDRIVE",
    /* 337 */ "ARRAYSPLINE",
    /* 338 */ "BEZIER",
    /* 339 */ "TWODBEZIER",
    /* 340 */ "TWODPARAGRAPH",
    /* 341 */ "ARRAYSTRINGSUBSET",
    /* 342 */ "ARRAYROTATE",
    /* 343 */ "ARRAYLOESS",
    /* 344 */ "SERIALCOMMUNICATION",
    /* 345 */ "IMAGEFADER",
    /* 346 */ "IMAGETRANSITION",
};

namespace part_symbols_detail {
// Types whose current version is above 0, by version.
inline constexpr const char* kVersion1[] = {
    "THREEDSPHERE", "THREEDCUBE", "MEMORYSTACK", "VECTOR", "POINT", "INTEGRATOR",
    "DATETIME", "PULSEGEN", "MESSAGE", "DATALOGGER", "FUNCGEN", "TIMER",
    "THREEDEXPAND", "THREEDPOINT", "THREEDVECTOR", "THREEDCONE", "THREEDCYLINDER",
    "DATECOMPRESS", "DATEEXPAND", "SUNRISESET", "MOONRISESET", "PLANETPOSITION",
    "MOONPHASE", "MOONPOSITION", "SUNPOSITION", "HORIZONTALCOORDS", "EQUATORIALCOORDS",
    "ECLIPTICALCOORDS", "ARRAYGETVALUE", "ARRAYSUBSET", "TWODTRANSFORM",
    "THREEDTRANSFORM", "ARRAYJOINER", "ARRAYTABLE", "ARRAYLINREGR", "ARRAYDOSPLINE",
    "KEYPAD", "IMAGEWRITER", "IMAGEREADER", "ARRAYEDITOR", "CROSSPRODUCT",
    "THREEDTORUS", "ARRAYGENERATOR", "PIDCONTROLLER", "SIMPLEXSOLVER",
    "EXTA_GETSIGNAL", "ARRAYDATAGATHER"};
// MakeVersions applies the lists from version 1 upward, so a symbol placed in more than one list
// would end with the highest of those versions.
inline constexpr const char* kVersion2[] = {
    "ARRAYDATASTORE", "ARRAYSTATISTICS", "ARRAYLISTER", "ARRAYCONCAT", "ARRAYSPLITTER",
    "ARRAYFINDVALUE", "ARRAYFINDINDEX", "FILEARRAYREADER", "FILEARRAYWRITER"};
// Only two types are at version 3. For example, ARRAYSYNTH resolves to id 158, so
// PartTypeVersions.v[158] becomes 3.
inline constexpr const char* kVersion3[] = {"ARRAYSYNTH", "ARRAYGEOMETRY"};

// Maps a symbol to its type id by exact text comparison, in a form that works during constant
// evaluation. Because PartTypeVersions is constexpr, the 58 lookups the version lists make, each a
// linear scan over up to 346 entries, all happen at compile time and cost nothing when the program
// runs.
constexpr int FindType(std::string_view symbol) {
  // The scan starts at 1, so UNDEFINED at id 0 is never returned as a match and 0 stays free to
  // mean not found. The first equal symbol wins, so a symbol present twice would resolve to its
  // smaller id.
  for (int i = 1; i < PART_TYPE_COUNT; ++i)
    if (symbol == PartTypeSymbols[i]) return i;
  // When nothing matches, MakeVersions writes that version into v[0]. The static_assert below
  // turns that into a build error, so a misspelled or renamed symbol in a version list cannot pass
  // unnoticed.
  return 0;
}

// The array is wrapped because a function cannot return a plain array. The struct lets
// MakeVersions build and return the whole table by value inside a constant expression.
struct VersionTable {
  // Indexed by type id from 0 to PART_TYPE_COUNT-1, in step with PartTypeSymbols.
  int32_t v[PART_TYPE_COUNT];
};

// Builds the table at compile time: every slot starts at zero, then versions 1, 2 and 3 are
// applied in that order.
constexpr VersionTable MakeVersions() {
  // Value-initialised, so every type absent from the three lists keeps version 0. That includes
  // every id whose symbol is empty.
  VersionTable t{};
  // Each symbol is looked up and its slot set. For example, TIMER is id 80, so v[80] becomes 1,
  // and ARRAYDATAGATHER is id 297, so v[297] becomes 1.
  for (const char* s : kVersion1) t.v[FindType(s)] = 1;
  // Runs after the version 1 loop, so for any symbol also listed there, the 2 written here
  // replaces the 1.
  for (const char* s : kVersion2) t.v[FindType(s)] = 2;
  for (const char* s : kVersion3) t.v[FindType(s)] = 3;
  return t;
}
}  // namespace part_symbols_detail

// Current version of every type id; each Create stores its entry in the part.
inline constexpr part_symbols_detail::VersionTable PartTypeVersions =
    part_symbols_detail::MakeVersions();
// This holds only if every FindType call in MakeVersions found its symbol. A miss returns 0 and
// would set v[0] to 1, 2 or 3, failing the build.
static_assert(PartTypeVersions.v[0] == 0, "every versioned symbol is in the table");

// Symbol of a type; "UKNOWN 1" for ids past the table (and for negative ids).
const char* PartTypeSymbol(int type);
// Smallest type id 1..346 whose symbol equals the text exactly, else 0.
int PartTypeFromSymbol(const char* symbol);
// Current version of a type, 0 for ids outside the table.
int32_t PartTypeVersion(int type);
// Highest current version among the types of the parts; 0 for none.
int MaxPartVersion(const Part* parts, int count);
// Selects every loaded part whose stored version differs from its type's
// current one and posts one warning naming the file and the last such type.
void WarnPartVersions(const char* fileName, Part* parts, int count);
// Takes the count first and the file name second, the reverse of the argument order
// WarnPartVersions uses.
void WarnNewerComponents(int count, const char* fileName);
// The warning text WarnPartVersions posts; empty when all versions match.
// Counts and the last odd type are returned for callers that want them.
struct PartVersionReport {
  // All three counters start at 0, so a report that nothing has filled in describes a load where
  // no version differed.
  int oldCount = 0;
  int newCount = 0;
  // 0 is the id whose symbol is UNDEFINED, which none of the version lists names.
  int lastOddType = 0;
};
// Takes the parts through a non-const pointer, so it may change them as well as inspect them. The
// report it returns is the input FormatPartVersionWarning takes.
PartVersionReport CheckPartVersions(Part* parts, int count);
// Writes into out, whose capacity the caller passes as size. The report supplies the counts and
// the type named in the text.
void FormatPartVersionWarning(const char* fileName, const PartVersionReport& report, char* out,
                              int size);

// ---- Text helpers (in place on NUL-terminated texts) -----------------------
void EnsureExtension(char* name, int size, const char* ext);
// Takes the buffer size just as EnsureExtension does, so name needs spare room beyond its current
// text.
void AddExtensionIfNone(char* name, int size, const char* ext);
void StripExtension(char* name);
void ReplaceChar(char* s, char from, char to);
// The only text helper here that writes to a separate buffer. dst has no size argument, so the
// caller must give it room for everything the routine writes from src.
void CollapseWhitespace(char* dst, const char* src);
void TrimTrailingSpaces(char* s);
// Bounded by max, unlike DropFirstChar below, which takes no limit.
void PrependChar(char* s, char c, int max);
void DropFirstChar(char* s);
// Reads from a const s into out; out has no size argument, so it must be large enough for what is
// copied.
int GetBarField(char* out, int n, const char* s);
// Changes s in place within size bytes, whereas GetBarField only reads s.
int SetBarField(const char* text, int n, char* s, int size);

// ---- Text blocks, text-edit controls and immediate redraw -------------------
void MeasureTextLines(WINDOW win, const char* s, int* width, int* lines);
// Takes a width and a line count of the kind MeasureTextLines fills in, so the measured values can
// be passed straight through.
void DrawTextLines(WINDOW win, int x, int y, const char* s, int width, int lines, bool centred,
                   bool fromTop);
// Unlike the other drawing routines, this one takes the text as non-const, so it may alter the
// text it draws.
void DrawLastLinesInRect(WINDOW win, const RCT* r, char* text);
void StringToTextEdit(TXEDIT tx, const char* s);
// Copies the control's text into buf, limited by size.
void TextEditToString(TXEDIT tx, char* buf, int size);
void RedrawWindowNow(WINDOW win);
