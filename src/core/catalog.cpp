/*
 * Holds the fixed component catalogue and answers lookups over it. Each row gives a menu group and
 * command, palette page, tool, part type, choice and display name. Several rows can share a part
 * type and differ by choice, and a choice of -1 matches any choice of that type. PartTypeName and
 * CatalogRowOf scan the rows in table order, so the first match wins. InstallCatalogHooks
 * publishes the row count and a row reader through CoreHooks, so other modules can read the table
 * through that hook table.
 */
#include "core/catalog.h"

#include "support/core_hooks.h"
#include "support/terminals.h"

// menu group, menu command, palette page, tool, type, choice, name, description
const CatalogRow ComponentCatalog[CATALOG_ROWS] = {
    {724, 5061, 7, 562, 33, 0, "Absolute Value"},  // FUNCTION
    {900, 918, 4, 792, 311, -1, "AES Cypher"},  // AES_CYPHER
    {5341, 3113, 10, 777, 296, -1, "2D Arc"},  // TWODARC
    {400, 411, 0, 406, 25, -1, "Add"},  // ADDER2
    {500, 520, 1, 424, 48, -1, "Advanced Logic"},  // LOGICTABLE
    {0, 0, 1, 420, 38, -1, "AND Gate"},  // ANDGATE
    {725, 5104, 2, 593, 33, 31, "Bitwise AND"},  // FUNCTION
    {700, 795, 20, 748, 268, -1, "Any State"},  // ANYSTATE
    {722, 5062, 5, 536, 33, 1, "Arc Cosine"},  // FUNCTION
    {722, 5063, 5, 535, 33, 2, "Arc Sine"},  // FUNCTION
    {722, 5064, 5, 537, 33, 3, "Arc Tangent"},  // FUNCTION
    {722, 5065, 5, 538, 33, 20, "Arc Tangent 2"},  // FUNCTION
    {2000, 2316, 15, 656, 194, -1, "Array Assemble"},  // ARRAYASSEMBLE
    {723, 5103, 6, 776, 33, 48, "Average"},  // FUNCTION
    {2000, 2301, 15, 620, 157, -1, "Array Compress"},  // ARRAYCOMPRESS
    {2000, 2303, 15, 623, 160, -1, "Array Concatenate"},  // ARRAYCONCAT
    {2000, 2016, 13, 650, 188, -1, "Array Constant"},  // ARRAYCONSTANT
    {2000, 2406, 16, 813, 332, -1, "Array Combine"},  // ARRAYCOMBINE
    {2000, 2407, 16, 657, 195, -1, "Array Converter"},  // ARRAYCONVERTER
    {2000, 2414, 16, 721, 241, -1, "Array Convolution"},  // ARRAYCONVOLUTION
    {2000, 2018, 13, 778, 297, -1, "Array Data Gather"},  // ARRAYDATAGATHER
    {2000, 2015, 13, 610, 149, -1, "Array Data Store"},  // ARRAYDATASTORE
    {2000, 2417, 16, 694, 221, -1, "Array Differentiate"},  // ARRAYDIFFERENT
    {2000, 2207, 14, 639, 176, -1, "Array Do Spline"},  // ARRAYDOSPLINE
    {2000, 2013, 13, 665, 202, -1, "Array Editor"},  // ARRAYEDITOR
    {2000, 2302, 14, 629, 166, -1, "Array Expand"},  // ARRAYEXPAND
    {2000, 2410, 16, 651, 189, -1, "Array Format"},  // ARRAYFORMAT
    {2000, 2401, 16, 641, 178, -1, "Array Find Index"},  // ARRAYFINDINDEX
    {2000, 2402, 16, 710, 230, -1, "Array Find Match"},  // ARRAYFINDMATCH
    {2000, 2205, 14, 627, 164, -1, "Array Find Value"},  // ARRAYFINDVALUE
    {2000, 2017, 13, 722, 242, -1, "Array Generator"},  // ARRAYGENERATOR
    {2000, 2014, 13, 640, 177, -1, "Array Geometry"},  // ARRAYGEOMETRY
    {2000, 2206, 14, 611, 150, -1, "Array Get Value"},  // ARRAYGETVALUE
    {2000, 2215, 14, 663, 201, -1, "Array Histogram"},  // ARRAYHISTOGRAM
    {2000, 2416, 16, 693, 220, -1, "Array Integrate"},  // ARRAYINTEGRATE
    {2000, 2211, 14, 631, 168, -1, "Array Linear Regression"},  // ARRAYLINREGR
    {2000, 2101, 13, 618, 155, -1, "Array Lister"},  // ARRAYLISTER
    {2000, 2212, 14, 826, 343, -1, "Array Loess"},  // ARRAYLOESS
    {2000, 2403, 16, 642, 179, -1, "Array Lookup"},  // ARRAYLOOKUP
    {2000, 2408, 16, 658, 196, -1, "Array Mirror"},  // ARRAYMIRROR
    {2000, 2224, 16, 819, 336, -1, "Array Motor Drive"},  // ARRAYMOTORDRIVE
    {2000, 2304, 15, 625, 162, -1, "Array Parameter Joiner"},  // ARRAYJOINER
    {2000, 2308, 15, 785, 304, -1, "Array Parameter"},  // ARRAYPARAMETER
    {2000, 2420, 16, 815, 334, -1, "Array Permute"},  // ARRAYPERMUTE
    {2000, 2102, 13, 613, 152, -1, "Array Plotter"},  // ARRAYPLOTTER
    {2000, 2551, 18, 727, 247, -1, "Array Tabbed Reader"},  // ARRAYTABBEDREADER
    {2000, 2547, 18, 726, 246, -1, "Array Tabbed Saver"},  // ARRAYTABBEDSAVER
    {2000, 2546, 18, 643, 180, -1, "Array Saver"},  // ARRAYSAVER
    {2000, 2305, 15, 699, 226, -1, "Array Scalar Joiner"},  // ARRAYJOINER2
    {2000, 2307, 15, 700, 227, -1, "Array Scalar Splitter"},  // ARRAYSPLITTER2
    {2000, 2404, 16, 632, 169, -1, "Array Sorter"},  // ARRAYSORTER
    {2000, 2306, 15, 624, 161, -1, "Array Parameter Splitter"},  // ARRAYSPLITTER
    {2000, 2220, 16, 780, 299, -1, "Array Scan"},  // ARRAYSCAN
    {2000, 2201, 14, 612, 151, -1, "Array Statistics"},  // ARRAYSTATISTICS
    {2000, 2309, 15, 616, 153, -1, "Array Subset"},  // ARRAYSUBSET
    {2000, 2405, 16, 638, 175, -1, "Array Inner Sum"},  // ARRAYSUM
    {2000, 2012, 13, 621, 158, -1, "Array Synthesizer"},  // ARRAYSYNTH
    {2000, 2011, 13, 630, 167, -1, "Array Table"},  // ARRAYTABLE
    {700, 746, 19, 805, 324, -1, "Audio Capture"},  // AUDIOCAPTURE
    {5341, 3024, 9, 496, 19, -1, "2D Axis"},  // AXIS
    {5341, 4013, 11, 518, 108, -1, "3D Axis"},  // THREEDAXIS
    {600, 617, 3, 449, 64, -1, "Barrier"},  // BARRIER
    {5341, 4119, 12, 801, 320, -1, "Array Bender"},  // THREEDARRAYBENDER
    {5341, 3115, 10, 822, 339, -1, "2D Bezier"},  // TWODBEZIER
    {700, 802, 20, 821, 338, -1, "Bezier"},  // BEZIER
    {5341, 4107, 12, 664, 187, -1, "3D Blob"},  // THREEDBLOB
    {700, 1107, 19, 799, 318, -1, "Buss In"},  // BUSSIN
    {700, 1108, 19, 800, 319, -1, "Buss Out"},  // BUSSOUT
    {700, 750, 20, 440, 55, -1, "Button"},  // BUTTON
    {5341, 3027, 9, 506, 10, -1, "2D Button"},  // TWODBUTTON
    {5341, 3023, 9, 690, 217, -1, "2D Canvas"},  // TWODCANVAS
    {600, 615, 3, 452, 66, -1, "Analog Car Icon"},  // ANALOGCARICON
    {600, 611, 3, 445, 60, -1, "Digital Car Icon"},  // VEHICLE
    {600, 614, 3, 451, 65, -1, "Analog Car Template"},  // ANALOGCARTEMPLATE
    {600, 610, 3, 444, 59, -1, "Digital Car Template"},  // TRANSFORMER
    {723, 5066, 6, 542, 33, 4, "Ceiling"},  // FUNCTION
    {2000, 2210, 14, 731, 251, -1, "Array Chebyshev"},  // ARRAYCHEBYSHEV
    {2000, 2214, 14, 730, 250, -1, "Array Chebyshev Fit"},  // ARRAYCHEBYSHEVFIT
    {724, 5067, 7, 614, 33, 39, "Coin"},  // FUNCTION
    {5341, 3125, 9, 759, 279, -1, "Color Maker"},  // COLORMAKER
    {4541, 4543, 8, 569, 117, -1, "Compress Date"},  // DATECOMPRESS
    {5341, 3140, 9, 483, 92, -1, "2D Compress"},  // TWODCOMPRESS
    {5341, 4109, 11, 517, 101, -1, "3D Compress"},  // THREEDCOMPRESS
    {725, 5111, 2, 600, 142, -1, "Bitwise Compress"},  // BITWISECOMPRESS
    {5341, 4113, 12, 527, 110, -1, "3D Cone"},  // THREEDCONE
    {700, 752, 20, 794, 313, -1, "Configure"},  // CONFIGURE
    {0, 0, 0, 403, 22, -1, "Constant"},  // CONSTANT
    {0, 0, 0, 404, 23, -1, "Constant Factor"},  // ATTENUATOR
    {0, 0, 0, 589, 137, -1, "Constant Offset"},  // OFFSET
    {722, 5068, 5, 533, 33, 5, "Cosine"},  // FUNCTION
    {5341, 4102, 12, 511, 5, -1, "3D Cube"},  // THREEDCUBE
    {900, 914, 4, 636, 173, -1, "Cursor Control"},  // CURSORCONTROL
    {2000, 2415, 16, 671, 208, -1, "Vector Cross Product"},  // CROSSPRODUCT
    {5341, 4114, 12, 528, 111, -1, "3D Cylinder"},  // THREEDCYLINDER
    {900, 917, 4, 732, 252, -1, "Data to Array"},  // DATA2ARRAY
    {900, 916, 4, 564, 116, -1, "Data Fetch"},  // DATAFETCH
    {900, 915, 4, 456, 69, -1, "Data Logger"},  // DATALOGGER
    {0, 0, 19, 493, 34, -1, "Date Time"},  // DATETIME
    {4541, 4542, 8, 791, 310, -1, "Date To Text"},  // DATETOTEXT
    {700, 801, 19, 809, 328, -1, "Delay"},  // DELAY
    {400, 417, 0, 462, 74, -1, "Derivative"},  // DERIVATIVE
    {2000, 2217, 14, 669, 206, -1, "Matrix Determinant"},  // DETERMINANT
    {5341, 3026, 9, 637, 174, -1, "2D Dial"},  // TWODDIAL
    {700, 761, 20, 770, 290, -1, "Dialog Ok"},  // DIALOGOK
    {700, 763, 20, 772, 292, -1, "Dialog Value"},  // DIALOGVALUE
    {700, 762, 20, 771, 291, -1, "Dialog Yes/No"},  // DIALOGYESNO
    {724, 5069, 7, 615, 33, 40, "Die"},  // FUNCTION
    {2000, 2555, 18, 660, 198, -1, "Directory Array"},  // DIRECTORYARRAY
    {2000, 2566, 18, 767, 287, -1, "Make Directory"},  // MAKEDIRECTORY
    {400, 417, 0, 462, 74, -1, "Derivative"},  // DERIVATIVE
    {900, 921, 4, 490, 96, -1, "Display"},  // DISPLAY
    {0, 0, 0, 472, 82, -1, "Divide"},  // DIVIDER
    {700, 791, 19, 635, 172, -1, "Dog"},  // DOG
    {2000, 2216, 14, 670, 207, -1, "Vector Dot Product"},  // DOTPRODUCT
    {700, 792, 19, 714, 234, -1, "IsDriven"},  // ISDRIVEN
    {4541, 4553, 8, 578, 127, -1, "Ecliptical to Equatorial coordinates"},  // EQUATORIALCOORDS
    {600, 618, 3, 455, 68, -1, "Elevator Template"},  // ELEVATOR
    {723, 5070, 6, 543, 33, 21, "Equals"},  // FUNCTION
    {723, 5071, 6, 544, 33, 30, "Equals Zero"},  // FUNCTION
    {4541, 4554, 8, 579, 128, -1, "Equatorial to Ecliptical coordinates"},  // ECLIPTICALCOORDS
    {4541, 4552, 8, 577, 126, -1, "Equatorial to Horizontal coordinates"},  // HORIZONTALCOORDS
    {500, 517, 1, 422, 40, -1, "Exclusive OR Gate"},  // XORGATE
    {725, 5106, 2, 595, 33, 33, "Bitwise XOR"},  // FUNCTION
    {4541, 4544, 8, 568, 118, -1, "Expand Date"},  // DATEEXPAND
    {5341, 3141, 9, 484, 93, -1, "2D Expand"},  // TWODEXPAND
    {5341, 4108, 11, 516, 100, -1, "3D Expand"},  // THREEDEXPAND
    {725, 5110, 2, 599, 141, -1, "Bitwise Expand"},  // BITWISEEXPAND
    {724, 5072, 7, 559, 33, 7, "Exponential"},  // FUNCTION
    {5341, 3150, 19, 591, 139, -1, "Workspace Exporter"},  // EXPORTER
    {5341, 3151, 19, 634, 171, -1, "2D View Exporter"},  // TWODEXPORTER
    {5341, 4117, 12, 773, 293, -1, "Array Extrusion"},  // THREEDARRAYEXTRUDE
    {5341, 4110, 12, 522, 104, -1, "Extrusion"},  // THREEDEXTRUSION
    {724, 5142, 7, 816, 33, 49, "Factorial"},  // FUNCTION
    {724, 5143, 7, 817, 33, 50, "Factorial2"},  // FUNCTION
    {0, 0, 1, 418, 36, -1, "False"},  // FALSE
    {2000, 2552, 18, 758, 278, -1, "Array File CRC"},  // ARRAYFILECRC
    {2000, 2553, 18, 790, 309, -1, "Array File Info"},  // ARRAYFILEINFO
    {2000, 2550, 18, 659, 197, -1, "File Array Reader"},  // FILEARRAYREADER
    {900, 930, 4, 491, 97, -1, "File Reader"},  // READER
    {2000, 2554, 18, 661, 199, -1, "File Array Writer"},  // FILEARRAYWRITER
    {900, 931, 4, 492, 98, -1, "File Writer"},  // WRITER
    {2000, 2419, 16, 698, 225, -1, "Array FFT"},  // ARRAYFFT
    {723, 5073, 6, 545, 33, 8, "Floor"},  // FUNCTION
    {723, 5113, 6, 603, 33, 38, "Fraction"},  // FUNCTION
    {900, 950, 4, 633, 170, -1, "FTP File Transfer"},  // FTPGET
    {700, 731, 19, 460, 72, -1, "Function Generator"},  // FUNCGEN
    {600, 621, 3, 468, 78, -1, "Gate Icon"},  // GATEICON
    {600, 620, 3, 467, 77, -1, "Gate Template"},  // GATETEMPLATE
    {0, 0, 0, 501, 14, -1, "Geometry"},  // GEOMETRY
    {2000, 2559, 18, 763, 283, -1, "File Get Position"},  // FILEGETPOSITION
    {900, 913, 4, 475, 85, -1, "Global Position"},  // GLOBALPOSITION
    {723, 5074, 6, 546, 33, 26, "Greater Than"},  // FUNCTION
    {723, 5097, 6, 705, 33, 42, "Greater or Equal"},  // FUNCTION
    {723, 5075, 6, 547, 33, 19, "Greater Than Zero"},  // FUNCTION
    {723, 5098, 6, 702, 33, 43, "Greater or Equal Zero"},  // FUNCTION
    {2000, 2019, 13, 812, 331, -1, "Array Grid Input"},  // ARRAYGRIDINPUT
    {722, 5076, 5, 540, 33, 6, "Hyperbolic Cosine"},  // FUNCTION
    {722, 5077, 5, 539, 33, 14, "Hyperbolic Sine"},  // FUNCTION
    {722, 5078, 5, 541, 33, 17, "Hyperbolic Tangent"},  // FUNCTION
    {700, 770, 20, 427, 45, -1, "IC Input Terminal"},  // INPUT
    {700, 771, 20, 428, 46, -1, "IC Output Terminal"},  // OUTPUT
    {5341, 3114, 10, 806, 325, -1, "2D Image"},  // TWODIMAGE
    {2000, 2533, 17, 674, 213, -1, "Image Difference"},  // IMAGEDIFFERENCE
    {2000, 2103, 13, 654, 192, -1, "Image Display"},  // IMAGEDISPLAY
    {2000, 2526, 17, 683, 212, 0, "Image Invert Levels"},  // IMAGEINVERT
    {2000, 2527, 17, 684, 212, 1, "Image Auto Levels"},  // IMAGEINVERT
    {2000, 2537, 17, 828, 345, -1, "Image Fader"},  // IMAGEFADER
    {2000, 2528, 17, 685, 212, 2, "Image Mirror Image"},  // IMAGEINVERT
    {2000, 2529, 17, 686, 212, 3, "Image Flip Image"},  // IMAGEINVERT
    {2000, 2530, 17, 687, 212, 4, "Image Rotate 90 Right"},  // IMAGEINVERT
    {2000, 2531, 17, 688, 212, 5, "Image Rotate 180"},  // IMAGEINVERT
    {2000, 2532, 17, 689, 212, 6, "Image Rotate 90 Left"},  // IMAGEINVERT
    {2000, 2540, 17, 818, 335, -1, "Image Silhouette"},  // IMAGESILHOUETTE
    {2000, 2521, 17, 678, 211, 0, "Image Minimum"},  // ARRAYMAXMIN
    {2000, 2522, 17, 679, 211, 1, "Image Maximum"},  // ARRAYMAXMIN
    {2000, 2536, 17, 691, 218, -1, "Image Mixer"},  // IMAGEMIXER
    {2000, 2523, 17, 680, 211, 2, "Image Gaussian"},  // ARRAYMAXMIN
    {2000, 2524, 17, 681, 211, 3, "Image Brightness"},  // ARRAYMAXMIN
    {2000, 2525, 17, 682, 211, 4, "Image Contrast"},  // ARRAYMAXMIN
    {2000, 2534, 17, 675, 214, -1, "Image Offset"},  // IMAGEOFFSET
    {2000, 2535, 17, 676, 215, -1, "Image 2D Project"},  // TWODIMAGEPROJ
    {2000, 2548, 18, 653, 191, -1, "Image Reader"},  // IMAGEREADER
    {2000, 2549, 18, 652, 190, -1, "Image Writer"},  // IMAGEWRITER
    {5341, 4112, 12, 526, 109, -1, "Import"},  // THREEDIMPORT
    {700, 789, 19, 709, 229, -1, "In Range"},  // INRANGE
    {700, 721, 19, 469, 79, -1, "Information"},  // INFORMATION
    {723, 5112, 6, 602, 33, 37, "Integer"},  // FUNCTION
    {700, 772, 20, 429, 47, -1, "Integrated Circuit"},  // INTEGCKT
    {400, 416, 0, 408, 27, -1, "Integrator"},  // INTEGRATOR
    {500, 518, 1, 423, 41, -1, "Inverter"},  // INVERTER
    {2000, 2412, 16, 667, 204, -1, "Matrix Inverter"},  // ARRAYINVERTER
    {725, 5107, 2, 596, 33, 34, "Bitwise NOT"},  // FUNCTION
    {900, 920, 4, 489, 95, -1, "Keyboard"},  // KEYBOARD
    {400, 420, 0, 644, 181, -1, "Keypad"},  // KEYPAD
    {5341, 3025, 9, 504, 11, -1, "2D Knob"},  // TWODKNOB
    {5341, 3109, 10, 503, 12, -1, "2D Label"},  // TWODLABEL
    {2000, 2314, 15, 756, 276, -1, "Array Labeler"},  // ARRAYLABELER
    {2000, 2204, 14, 757, 277, -1, "Array Labels"},  // ARRAYLABELS
    {400, 1201, 0, 814, 333, -1, "Analog Latch"},  // ANALOGLATCH
    {723, 5080, 6, 548, 33, 28, "Less Than"},  // FUNCTION
    {723, 5099, 6, 706, 33, 44, "Less or Equal"},  // FUNCTION
    {723, 5081, 6, 549, 33, 29, "Less Than Zero"},  // FUNCTION
    {723, 5100, 6, 703, 33, 45, "Less or Equal Zero"},  // FUNCTION
    {5341, 4115, 11, 582, 130, -1, "3D Light"},  // THREEDLIGHT
    {500, 513, 1, 419, 37, -1, "LED"},  // LED
    {700, 788, 19, 412, 32, -1, "Limit"},  // LIMITER
    {900, 952, 4, 695, 222, -1, "Linear Filter"},  // LINEARFILTER
    {900, 953, 4, 744, 264, -1, "Array Linear Filter"},  // LINEARFILTERA
    {5341, 3110, 10, 592, 140, -1, "2D Lens"},  // TWODLENS
    {724, 5082, 7, 560, 33, 9, "Logarithm (Natural)"},  // FUNCTION
    {724, 5083, 7, 561, 33, 10, "Logarithm (Base 10)"},  // FUNCTION
    {0, 0, 1, 425, 43, -1, "Logic Analyzer"},  // LOGICANALYZER
    {723, 5084, 6, 550, 33, 22, "Maximum"},  // FUNCTION
    {900, 941, 4, 500, 15, -1, "Memory Stack"},  // MEMORYSTACK
    {400, 421, 0, 575, 124, -1, "Analog Message Display"},  // MESSAGE2
    {500, 521, 1, 436, 51, -1, "Digital Message Display"},  // MESSAGE
    {400, 406, 0, 590, 138, -1, "Analog Meter"},  // ANALOGMETER
    {0, 0, 0, 405, 24, -1, "Digital Meter"},  // READOUT
    {723, 5085, 6, 551, 33, 23, "Minimum"},  // FUNCTION
    {724, 5086, 7, 554, 33, 24, "Modulo"},  // FUNCTION
    {4541, 4550, 8, 574, 123, -1, "Moon Position"},  // MOONPOSITION
    {4541, 4546, 8, 571, 120, -1, "Moonrise Moonset"},  // MOONRISESET
    {4541, 4549, 8, 573, 122, -1, "Moon Phase"},  // MOONPHASE
    {5341, 3028, 9, 529, 112, -1, "2D Mouse"},  // TWODMOUSE
    {700, 785, 19, 410, 30, -1, "Multiplex"},  // MULTIPLEXER
    {0, 0, 0, 407, 26, -1, "Multiply"},  // MULTIPLIER
    {2000, 2413, 16, 668, 205, -1, "Matrix Multiply"},  // MATRIXMULTIPLY
    {400, 415, 0, 552, 33, 18, "Negative"},  // FUNCTION
    {723, 5101, 6, 707, 33, 46, "Not Equal"},  // FUNCTION
    {723, 5102, 6, 704, 33, 47, "Not Equal Zero"},  // FUNCTION
    {700, 720, 19, 431, 50, -1, "Note"},  // NOTE
    {500, 519, 1, 439, 54, -1, "One Shot"},  // ONESHOT
    {2000, 2556, 18, 760, 280, -1, "File Open"},  // FILEOPEN
    {0, 0, 1, 421, 39, -1, "OR Gate"},  // ORGATE
    {725, 5105, 2, 594, 33, 32, "Bitwise OR"},  // FUNCTION
    {2000, 2411, 16, 622, 159, -1, "Array Outer Product"},  // OUTERPRODUCT
    {5341, 3103, 10, 477, 86, -1, "2D Oval"},  // TWODOVAL
    {5341, 3116, 10, 823, 340, -1, "2D Paragraph"},  // TWODPARAGRAPH
    {5341, 3106, 10, 494, 21, -1, "2D Parallelogram"},  // PARALLELOGRAM
    {0, 0, 0, 563, 115, -1, "Pie Chart"},  // PIECHART
    {5341, 3131, 9, 585, 132, -1, "Pixel Painter"},  // PIXELPAINTER
    {5341, 3130, 9, 584, 133, -1, "Pixel Picker"},  // PIXELPICKER
    {700, 797, 20, 724, 244, -1, "PID Controller"},  // PIDCONTROLLER
    {4541, 4547, 8, 572, 121, -1, "Planet Position"},  // PLANETPOSITION
    {4541, 4548, 8, 628, 165, -1, "Planet Statistics"},  // PLANETSTATISTICS
    {5341, 3101, 10, 497, 18, -1, "2D Point"},  // POINT
    {5341, 4100, 12, 520, 102, -1, "3D Point"},  // THREEDPOINT
    {5341, 3124, 9, 747, 267, -1, "Point in Polygon"},  // TWODPOINTINPOLY
    {5341, 3111, 10, 645, 182, -1, "2D Poly"},  // TWODPOLY
    {2000, 2209, 14, 729, 249, -1, "Array Polynomial"},  // ARRAYPOLYNOMIAL
    {2000, 2221, 14, 781, 300, -1, "Array Polynomial Fit"},  // ARRAYPOLYNOMIALFIT
    {724, 5087, 7, 555, 33, 25, "Power"},  // FUNCTION
    {700, 790, 19, 583, 131, -1, "Is Prime"},  // ISPRIME
    {2000, 2203, 14, 807, 326, -1, "Array Params Dims"},  // ARRAYPARAMDIM
    {724, 5096, 7, 531, 114, -1, "Product"},  // PI
    {0, 0, 19, 426, 44, -1, "Pulse Generator"},  // PULSEGEN
    {724, 5088, 7, 556, 33, 11, "Random Number"},  // FUNCTION
    {2000, 2202, 14, 655, 193, -1, "Array Ranges"},  // ARRAYRANGES
    {2000, 2313, 15, 648, 185, -1, "Array Ravel"},  // ARRAYRAVEL
    {2000, 2563, 18, 766, 286, -1, "File Read Many"},  // FILEREADMANY
    {2000, 2557, 18, 761, 281, -1, "File Read One"},  // FILEREADONE
    {2000, 2565, 18, 769, 289, -1, "File Read String"},  // FILEREADSTRING
    {900, 940, 4, 499, 16, -1, "Read Only Memory"},  // READONLYMEMORY
    {900, 912, 4, 473, 84, -1, "Receiver"},  // RECEIVER
    {724, 5089, 7, 553, 33, 12, "Reciprocal"},  // FUNCTION
    {5341, 3104, 10, 478, 87, -1, "2D Rectangle"},  // TWODRECTANGLE
    {5341, 3022, 9, 485, 94, -1, "2D Reference"},  // TWODREFERENCE
    {5341, 4012, 11, 519, 107, -1, "3D Reference"},  // THREEDREFERENCE
    {700, 753, 20, 795, 314, -1, "Remote"},  // REMOTE
    {2000, 2310, 15, 662, 200, -1, "Array Repeat"},  // ARRAYREPEAT
    {2000, 2315, 15, 647, 184, -1, "Array Replace"},  // ARRAYREPLACE
    {2000, 2311, 15, 811, 330, -1, "Array Resample"},  // ARRAYRESAMPLE
    {5341, 4111, 12, 523, 105, -1, "Revolution"},  // THREEDREVOLUTION
    {5341, 4118, 12, 774, 294, -1, "Array Revolution"},  // THREEDARRAYREVOLVE
    {600, 616, 3, 448, 63, -1, "Road"},  // ROAD
    {5341, 3121, 9, 480, 89, -1, "2D Rotate"},  // TWODROTATE
    {5341, 4014, 11, 510, 6, -1, "3D Rotate"},  // THREEDROTATE
    {2000, 2409, 16, 825, 342, -1, "Array Rotate"},  // ARRAYROTATE
    {700, 787, 19, 438, 53, -1, "Sample Hold"},  // SAMPLEHOLD
    {5341, 3122, 9, 482, 91, -1, "2D Scale"},  // TWODSCALE
    {5341, 4016, 11, 514, 1, -1, "3D Scale"},  // THREEDSCALE
    {2000, 2222, 14, 782, 301, -1, "Array Segmenter"},  // ARRAYSEGMENTER
    {700, 786, 19, 793, 312, -1, "Selector"},  // SELECTOR
    {2000, 2312, 15, 753, 273, -1, "Array Sequencer"},  // ARRAYSEQUENCER
    {700, 773, 20, 754, 274, -1, "IC Sequence Index"},  // SEQUENCEINDEX
    {700, 774, 20, 755, 275, -1, "IC Sequence Position"},  // SEQUENCEPOS
    {0, 0, 0, 457, 70, -1, "Scatter Chart"},  // SCATTERCHART
    {400, 405, 0, 466, 76, -1, "Segment Display"},  // SEGMENTDISPLAY
    {2000, 2318, 15, 711, 231, -1, "Array Set Difference"},  // SETDIFFERENCE
    {2000, 2319, 15, 712, 232, -1, "Array Set Intersection"},  // SETINTERSECTION
    {2000, 2560, 18, 764, 284, -1, "File Set Position"},  // FILESETPOSITION
    {2000, 2320, 15, 713, 233, -1, "Array Set Union"},  // SETUNION
    {5341, 3108, 10, 502, 13, -1, "2D Shape"},  // TWODSHAPE
    {5341, 4105, 12, 515, 99, -1, "3D Shape"},  // THREEDSHAPE
    {725, 5108, 2, 597, 33, 35, "Bitwise Shift Left"},  // FUNCTION
    {725, 5109, 2, 598, 33, 36, "Bitwise Rotate Right"},  // FUNCTION
    {2000, 2317, 15, 646, 183, -1, "Array Shuffle"},  // ARRAYSHUFFLE
    {600, 613, 3, 447, 62, -1, "Signal Light Icon"},  // TRAFFICICON
    {600, 612, 3, 446, 61, -1, "Signal Light Template"},  // TRAFFICTEMPLATE
    {722, 5091, 5, 532, 33, 13, "Sine"},  // FUNCTION
    {723, 5090, 6, 701, 33, 41, "Sign"},  // FUNCTION
    {700, 798, 20, 725, 245, -1, "Simplex Solver"},  // SIMPLEXSOLVER
    {700, 799, 20, 784, 303, -1, "Array Simplex"},  // ARRAYSIMPLEX
    {2000, 2213, 14, 728, 248, -1, "Array Singular Value Decomposition"},  // ARRAYSINGVARDEC
    {2000, 2561, 18, 798, 317, -1, "File Skip"},  // FILESKIP
    {0, 0, 0, 459, 71, -1, "Slider"},  // SLIDER
    {900, 954, 4, 803, 322, -1, "Socket Connect"},  // SOCKETCONNECT
    {900, 951, 4, 802, 321, -1, "Socket Client"},  // SOCKETCLIENT
    {400, 434, 0, 708, 228, -1, "Sonograph Recorder"},  // SONOGRAPH
    {700, 741, 19, 454, 67, -1, "Play Sound"},  // PLAYSOUND
    {700, 743, 19, 672, 209, -1, "Array Sound"},  // ARRAYSOUND
    {700, 744, 19, 673, 210, -1, "Sound Reader"},  // SOUNDREADER
    {700, 742, 19, 581, 129, -1, "Sound Synthesizer"},  // SYNTHSOUND
    {700, 745, 19, 804, 323, -1, "MIDI Send"},  // MIDISEND
    {5341, 4103, 12, 512, 3, -1, "3D Sphere"},  // THREEDSPHERE
    {724, 5093, 7, 557, 33, 27, "Square"},  // FUNCTION
    {724, 5092, 7, 558, 33, 15, "Square Root"},  // FUNCTION
    {700, 751, 20, 507, 9, -1, "Status"},  // STATUS
    {700, 794, 20, 723, 243, -1, "State Machine"},  // STATEMACHINE
    {700, 796, 20, 750, 270, -1, "State Name"},  // STATENAME
    {600, 622, 3, 471, 81, -1, "Stepper Motor"},  // STEPPERMOTOR
    {2000, 2326, 13, 737, 257, -1, "String Builder"},  // STRINGBUILDER
    {2000, 2324, 15, 719, 239, -1, "String CRC"},  // STRINGCRC
    {2000, 2322, 15, 717, 237, -1, "String Find"},  // STRINGFIND
    {2000, 2323, 15, 718, 238, -1, "String Length"},  // STRINGLENGTH
    {2000, 2327, 15, 824, 341, -1, "String Subset"},  // ARRAYSTRINGSUBSET
    {2000, 2325, 15, 720, 240, -1, "String Trimmer"},  // STRINGTRIMMER
    {0, 0, 0, 411, 31, -1, "Strip chart Recorder"},  // STRIPCHART
    {2000, 2321, 15, 716, 236, -1, "Substring"},  // SUBSTRING
    {0, 0, 0, 437, 52, -1, "Subtract"},  // SUBTRACT
    {2000, 2218, 14, 677, 216, -1, "Sudoku Hint"},  // SUDOKUHINT
    {724, 5095, 7, 530, 113, -1, "Sum"},  // SIGMA
    {4541, 4551, 8, 576, 125, -1, "Sun Position"},  // SUNPOSITION
    {4541, 4545, 8, 570, 119, -1, "Sunrise Sunset"},  // SUNRISESET
    {5341, 4106, 12, 649, 186, -1, "3D Surface"},  // THREEDSURFACE
    {0, 0, 1, 430, 49, -1, "Switch"},  // SWITCH
    {722, 5094, 5, 534, 33, 16, "Tangent"},  // FUNCTION
    {5341, 3112, 10, 696, 223, -1, "2D Text"},  // TWODTEXT
    {2000, 2104, 13, 626, 163, -1, "Text Display"},  // TEXTDISPLAY
    {2000, 2538, 17, 692, 219, -1, "Image Threshold"},  // IMAGETHRESHOLD
    {2000, 2539, 17, 829, 346, -1, "Image Transition"},  // IMAGETRANSITION
    {4541, 4555, 8, 666, 203, -1, "Tide Height"},  // TIDEHEIGHT
    {700, 733, 19, 470, 80, -1, "Timer"},  // TIMER
    {5341, 4104, 12, 715, 235, -1, "3D Torus"},  // THREEDTORUS
    {5341, 3123, 9, 617, 154, -1, "2D Transform"},  // TWODTRANSFORM
    {5341, 4116, 11, 619, 156, -1, "3D Transform"},  // THREEDTRANSFORM
    {5341, 3120, 9, 481, 90, -1, "2D Translate"},  // TWODTRANSLATE
    {5341, 4015, 11, 513, 2, -1, "3D Translate"},  // THREEDTRANSLATE
    {900, 911, 4, 474, 83, -1, "Transmitter"},  // TRANSMITTER
    {2000, 2418, 16, 697, 224, -1, "Array Transpose"},  // ARRAYTRANSPOSE
    {5341, 3107, 10, 495, 20, -1, "2D Trapezoid"},  // TRAPIZOID
    {5341, 3105, 10, 479, 88, -1, "2D Triangle"},  // TWODTRIANGLE
    {0, 0, 1, 417, 35, -1, "True"},  // TRUE
    {5341, 3102, 10, 498, 17, -1, "2D Vector"},  // VECTOR
    {5341, 4101, 12, 521, 103, -1, "3D Vector"},  // THREEDVECTOR
    {600, 619, 3, 461, 73, -1, "Water Beaker Template"},  // BEAKER
    {2000, 2562, 18, 765, 285, -1, "File Write Many"},  // FILEWRITEMANY
    {2000, 2558, 18, 762, 282, -1, "File Write One"},  // FILEWRITEONE
    {2000, 2564, 18, 768, 288, -1, "File Write String"},  // FILEWRITESTRING
    {0, 0, 0, 409, 28, -1, "X Y Plotter"},  // CHART2
    {2000, 2219, 14, 779, 298, -1, "Array Zero Crossing"},  // ARRAYZEROCROSSING
};

namespace {

// PartTypeName answers this type with Wire before scanning the table.
constexpr int kWireType = 29;

// Copies one row into whichever out-parameters are non-null. A row outside 0..CATALOG_ROWS-1
// returns false and leaves them untouched. The name points into the static table, so it stays
// valid for the rest of the run.
bool HookRow(int row, int* type, int* choice, const char** name) {
  if (row < 0 || row >= CATALOG_ROWS) return false;
  const CatalogRow& r = ComponentCatalog[row];
  if (type) *type = r.type;
  if (choice) *choice = r.choice;
  if (name) *name = r.name;
  return true;
}

// Same count as CatalogCount, in the form the hook table stores.
int HookCount() { return CATALOG_ROWS; }

}  // namespace

// The table is a const array of fixed size, so this count never changes at run time.
int CatalogCount() { return CATALOG_ROWS; }

// Returns the name of the first row with this type, whatever its choice. Example: type 33 always
// gives Absolute Value here, while the Bitwise AND row is reached only through CatalogRowOf(33,
// 31). An unmatched type gives unknown, never null.
const char* PartTypeName(int type) {
  if (type == kWireType) return "Wire";
  // Linear scan of up to CATALOG_ROWS entries on every call.
  for (const CatalogRow& r : ComponentCatalog)
    if (r.type == type) return r.name;
  return "unknown";
}

// Finds the first row of the type whose choice is -1 or equal to choice. Example:
// CatalogRowOf(212, 3) passes the rows with choices 0, 1 and 2 and returns the Image Flip Image
// row. CatalogRowOf(212, 7) matches nothing and returns -1.
int CatalogRowOf(int type, int choice) {
  for (int i = 0; i < CATALOG_ROWS; ++i) {
    const CatalogRow& r = ComponentCatalog[i];
    // Rows are tested in table order, so when a type has both a -1 row and an exact-choice row,
    // the earlier one wins.
    if (r.type == type && (r.choice == -1 || r.choice == choice)) return i;
  }
  return -1;
}

void InstallCatalogHooks() {
  CoreHooks& hooks = CoreHooksGet();
  // Comparing with HookRow makes every call after the first return here, without reinstalling or
  // rebuilding.
  if (hooks.catalogRow == HookRow) return;
  hooks.catalogRowCount = HookCount;
  hooks.catalogRow = HookRow;
  // Runs only after both hooks are in place, and only on the first install.
  BuildCatalogRowIndex();
}
