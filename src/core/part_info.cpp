/*
 * Gives each catalog component a plain-language description, and shows it on demand next to an
 * About box. The descriptions sit in one name-keyed table. RowDescriptions matches them to catalog
 * rows by name on first use, and ComponentDescription serves them by row. ShowPartInformation
 * turns a placed part into its catalog row and opens the information window on a
 * PartInformationState kept on its own stack; if that window reports Find It, it then opens Find
 * Component. InstallPartInfoServices plugs the part-information and About functions into the
 * workspace hooks, and ServiceShowPartInformation checks the part index before any of this runs.
 */
#include "core/part_info.h"

#include <cstring>
#include <iterator>

#include "core/catalog.h"
#include "core/find_component.h"
#include "core/window_hooks.h"
#include "core/workspace.h"
#include "core/workspace_window.h"
#include "toolkit/xvt.h"

namespace {

// Control ids of the information window: kOk and kFindIt are its two buttons, tested in the
// E_CONTROL case of PartInformationHandler. They must match the ids given in
// PART_INFORMATION_RESOURCE below, or the buttons would do nothing.
constexpr int kOk = 10;
constexpr int kFindIt = 11;
// Id of the read-only description field, which E_CREATE looks up to put the text in; a mismatch
// with the resource leaves the window without a description but still titled.
constexpr int kText = 20;
// OK button of the About window, kept apart from kOk: the About resource gives its three text
// lines the ids 10, 11 and 12, so reusing 10 for its button would clash with the first line, and
// AboutBoxHandler tests only this id.
constexpr int kAboutOk = 1;

// Information window layout: a six-line, 420-wide read-only text field for the description, then
// an OK default button and a Find It button. The title given here is replaced by the part's
// catalog name when the window is created, and the field stays empty until E_CREATE fills it.
XVT_RES_WINDOW(PART_INFORMATION_RESOURCE, "Component Description",
               TextEdit(kText).ReadOnly().Size(420, 0).Lines(6), DefButton(kOk, "OK"),
               Button(kFindIt, "Go To: Find It..."));

// About window: three centred fixed text lines and one OK default button. No handler case writes
// into these lines, so their wording is set only here.
XVT_RES_WINDOW(ABOUT_RESOURCE, "About Vorlanix", Text(10, "Vorlanix").Centered(),
               Text(11, "Build circuits of components, wire them together and run them.").Centered(),
               Text(12, "Help > Find a Component... lists every component with a description.").Centered(),
               DefButton(kAboutOk, "OK"));

// In catalog order; each component name once. Where a part's catalog entry
// has a help text of its own, that text is used as it stands.
constexpr PartDescription kDescriptions[] = {
    {"Absolute Value", "Outputs the absolute value of its input: negative numbers lose their sign, positive numbers pass unchanged."},
    {"AES Cypher", "Enciphers or deciphers an array, taken as raw bytes in blocks of 32, with the Rijndael cipher under the key array on its Key input."},
    {"2D Arc", "Draws a circular arc in a 2D View window, given its radius and its start and end angles; filled, its chord closes it. Its inputs also set its colours, position and coordinate transform."},
    {"Add", "Adds its two inputs.  Inputs are located on the left side of the Adder. The output (sum) is on the right."},
    {"Advanced Logic", "A logic part whose behaviour is a table you edit: when an input changes, the first row whose conditions on the levels and edges of the pins hold sets the outputs. Rows can copy or invert pins, so a table makes latches, flip-flops and counters as well as gates."},
    {"AND Gate", "Its output is true (5) only when every input is true. Choose 2 or 3 inputs, or invert the output (NAND), in its dialog."},
    {"Bitwise AND", "Treats its two inputs as whole numbers and outputs the bitwise AND of their bits."},
    {"Any State", "Watches a group of State Machine states: its output is true while the group's true state is a Terminal state (Any Terminal) or an Error state (Any Error). It has no input and does not change the states."},
    {"Arc Cosine", "Outputs the angle whose cosine is the input (the input must lie between -1 and 1)."},
    {"Arc Sine", "Outputs the angle whose sine is the input (the input must lie between -1 and 1)."},
    {"Arc Tangent", "Outputs the angle whose tangent is the input."},
    {"Arc Tangent 2", "Outputs the angle of the point given by its two inputs (y and x), correct in all four quadrants."},
    {"Array Assemble", "Builds an array one piece at a time: each time its Trigger input rises, the value or array on its data input is added to the end; a rising Clear empties it. With a size limit it keeps only the newest pieces."},
    {"Average", "Outputs the average of its two inputs."},
    {"Array Compress", "Takes the values on its inputs and packs them into one array. Type a digit with it selected to set the number of inputs."},
    {"Array Concatenate", "Joins 2 to 32 arrays into one, one after the other along a dimension, or joins their texts element by element."},
    {"Array Constant", "Outputs an array whose values you type in its dialog."},
    {"Array Combine", "Sums or multiplies the parameters of each element of an array into a one-parameter array."},
    {"Array Converter", "Converts an array to another element type (double, single, long, short, character or text)."},
    {"Array Convolution", "Convolves an array with a kernel array, as used for smoothing and filtering."},
    {"Array Data Gather", "Stores the value on its Data input in the cell of its array named by its Position input, at a rising Strobe or while its Gate is high, keeping the last value or a statistic such as the count or the sum. Its output is the array."},
    {"Array Data Store", "Holds an array whose elements the circuit sets one at a time, fills from a value or another array, erases, and saves to or loads from an array file. It outputs the array and its shape."},
    {"Array Differentiate", "Outputs the differences between neighbouring elements of an array: its derivative."},
    {"Array Do Spline", "Lays a smooth spline curve through the 2D or 3D points of an array and outputs the point of the curve at the position on its input (one position or an array of them)."},
    {"Array Editor", "Holds up to eight curves over a row of points, drawn as a chart in its body: drag a point up or down with the mouse to set its value. Its output is the array of the curves; rising edges on RD, WRT and CLR read it from its file, write it there or set every value to 0."},
    {"Array Expand", "Splits the elements of an array onto separate outputs. Type a digit with it selected to set the number of outputs."},
    {"Array Format", "Turns the elements of an array into text using a format you choose."},
    {"Array Find Index", "Searches one parameter of an array for the elements that pass a comparison with one or two values, and outputs the positions of all of them as an array."},
    {"Array Find Match", "Searches an array for elements that match a value or text and outputs where they are."},
    {"Array Find Value", "Searches one parameter of an array for the first element that passes a comparison with one or two values, and outputs its index in each of the first three dimensions and whether one was found."},
    {"Array Generator", "Fills an array of one, two or three dimensions with a shape you choose (Gaussian, pulse, triangle, random values, a constant and more) from a count, a step and the shape's values on its inputs."},
    {"Array Geometry", "Edits a set of points on the workspace with the mouse and outputs them as an array."},
    {"Array Get Value", "Outputs the values of an array at the positions on its left input; a fractional or outside position is clipped, rounded or interpolated as chosen. Its Ready output tells whether a value came out."},
    {"Array Histogram", "Counts how many elements of an array fall into each of a number of bins and outputs the counts."},
    {"Array Integrate", "Outputs the running sum (integral) of the elements of an array."},
    {"Array Linear Regression", "Fits a straight line through the points of an array and outputs its slope and offset."},
    {"Array Lister", "Lists the elements of an array as text on the workspace."},
    {"Array Loess", "Fits a straight line to a window of the points of an array around a position: a locally weighted regression."},
    {"Array Lookup", "Builds an array from the elements of the data array on its bottom input picked by the guide on its left input: by their positions (Index mode) or where the guide is true (Boolean mode)."},
    {"Array Mirror", "Reverses the order of the elements of an array along one dimension you choose."},
    {"Array Motor Drive", "Drives two four-coil stepper motors, an X and a Y axis, from its inputs or along a path held in an array, and outputs each axis's position and coil levels."},
    {"Array Parameter Joiner", "Joins arrays as the parameters of one array, element by element or over all combinations of their elements. Type a digit (2 to 9) with it selected to set the number of inputs."},
    {"Array Parameter", "Outputs one parameter (column) of a multi-parameter array."},
    {"Array Permute", "Lists every combination of k elements taken from the array on its input."},
    {"Array Plotter", "Plots the values of an array as a graph on the workspace."},
    {"Array Tabbed Reader", "Reads a tab- or comma-separated text file into an array."},
    {"Array Tabbed Saver", "Writes an array to a tab- or comma-separated text file that spreadsheets can read, when its Write File Now input rises."},
    {"Array Saver", "Writes an array to an array text file when triggered."},
    {"Array Scalar Joiner", "Joins the single values on its inputs into a one-element array with one parameter per input. Type a digit (2 to 9) with it selected to set the number of inputs."},
    {"Array Scalar Splitter", "Puts the first element of each parameter of an array on its own output as a plain value. Type a digit with it selected to set the number of outputs."},
    {"Array Sorter", "Sorts the elements of an array by one key parameter, ascending or descending, keeping the other parameters with them, and can drop duplicates."},
    {"Array Parameter Splitter", "Splits the parameters of an array onto separate outputs. Type a digit with it selected to set the number of outputs."},
    {"Array Scan", "Reads the number written in the first text of a text array."},
    {"Array Statistics", "Outputs one statistic of one parameter of an array, chosen in its dialog (such as the sum, the mean or the maximum value), with a Ready output that tells whether it is valid."},
    {"Array Subset", "Outputs a block of an array, given a start and a size or end in each dimension, or the union of several ranges of a one-dimensional array."},
    {"Array Inner Sum", "Works along one dimension of an array: sums or multiplies it away, or replaces the values by their running sum, difference or product along it."},
    {"Array Synthesizer", "Builds an array from ranges on its inputs (a start, a stop or count, and a step): every combination of the ranges of its parameters, or an array of one to three dimensions of zeros, ones, or the sums or products of the dimensions' values."},
    {"Array Table", "Outputs an array read from an array file of the Funcgen folder; its dialog makes, edits and deletes such tables."},
    {"Audio Capture", "When its Strobe input rises, records a number of seconds from the computer's sound input into an array."},
    {"2D Axis", "Draws the x and y axes of the coordinate transform on its input, with arrowheads and the letters X and Y, in a 2D View window, to show where a chain of transforms puts, turns and scales it."},
    {"3D Axis", "The 3D Axis displays the position, scale and orientation of the matrix connected to the bottom input. The Axis is displayed in the 3D View window. Use the Axis to monitor the results of your transformations."},
    {"Barrier", "A round obstacle on the workspace for the cars to avoid: cars sense it, and an enforcing barrier makes a car that touches it crash. It has no terminals."},
    {"Array Bender", "The Array Bender component drags a 2D section array along a 3D path array and shows the resulting tube in the 3D View window. The section array has two parameters, first X then Y; the path array has three. The Scale input, a number or an array of one or two parameters with one element per path point, sizes the section along the path. The X, Y and Z inputs move the path, and the Cartesian coordinate system connected to the bottom input places it."},
    {"2D Bezier", "Draws a cubic Bezier curve given by four control points in a 2D View window; with arrays on its inputs, one curve per element."},
    {"Bezier", "Outputs the value of a cubic Bezier curve with the four control values P0 to P3 at the parameter t; with arrays (a list of t values, control points of several coordinates) it outputs the curve as an array."},
    {"3D Blob", "The 3D Blob component draws a 3D shape in the 3D View window. It can be almost any shape. The position depends on the X, Y, and Z inputs.  The size of the shape is multiplied by the 3 Size inputs. The Surface input is a two-dimensional three-parameter array that determines the overall shape of the blob. The 2 dimensions of the array are used to decide on connectivity of the points. Think of it as a 2 dimensional sheet that contains the X, Y, and Z coordinates of the desired shape at each point. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Surface component. The bottom input can be the 3D Reference or the output of a 3D transforming component."},
    {"Buss In", "Sends the value on its input to every Buss Out with the same name, without a wire."},
    {"Buss Out", "Outputs the value of the Buss In with the same name."},
    {"Button", "Works the run controls from a circuit: when its input changes its logic level, it does Reset, Stop, Run, Pause, Step or Slow on its workspace, as chosen in its dialog. It has no output."},
    {"2D Button", "A push button drawn in a 2D View window; its output is true while it is clicked."},
    {"2D Canvas", "Sets the centre and scales of a 2D View window from its inputs, and the window's background colour, axes, grid lines and world-map background from its dialog."},
    {"Analog Car Icon", "A car that drives on the workspace, run by the circuit of a saved Analog Car Template. Drag the handle in front of it to turn it."},
    {"Digital Car Icon", "The Digital Car Icon button lets you select a pre-built digital car and place it on the workspace."},
    {"Analog Car Template", "The template of an analog car: wire a circuit to its Turn, Brakes and Power inputs and its sensor outputs (Stop, Caution, Barrier, Vehicle, Road, Speed) and save it for Analog Car Icons. On its own it is a test bench with sliders for the sensors."},
    {"Digital Car Template", "The Digital Car simulates a simple car that can go forward and backward and turn left or right. It has sensors to detect the presence of a road, other cars, traffic signals and barriers. Use the Digital Car Template to indicate exactly what the car does when its sensors detect something."},
    {"Ceiling", "Rounds its input up to the next whole number."},
    {"Array Chebyshev", "Evaluates a Chebyshev series, or its derivative or integral, whose coefficients arrive as an array, at the value or array of values on its X input."},
    {"Array Chebyshev Fit", "Fits a Chebyshev series to the points of an array and outputs its coefficients."},
    {"Coin", "Tosses a coin each time its input rises to true: its output becomes true (5) or false (0) at random and stays so until the next rising edge."},
    {"Color Maker", "Makes a colour value from red, green and blue inputs, for the drawing parts."},
    {"Compress Date", "Turns a year, a month and a day (whose fraction is the time of day) into a Julian Day, counted from 4713 BC or from 2000 AD as set in its dialog."},
    {"2D Compress", "Builds a 2D coordinate transform from the nine numbers on its inputs."},
    {"3D Compress", "Builds a 3D coordinate transform, a 4 x 4 matrix, from the sixteen numbers on its inputs."},
    {"Bitwise Compress", "Packs logic inputs into the bits of one whole number."},
    {"3D Cone", "The Cone component draws a conical shape in the 3D View window. The position depends on the X, Y, and Z inputs.  The size of the cone is determined by the Width, Height, and Depth inputs, these values are in pixels. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Cone component. The bottom input can be the 3D Reference or the output of a 3D transforming component."},
    {"Configure", "Applies a named configuration group (settings for Constants, Sliders, Switches and the like, made in Settings > Configure Constants) whenever its input rises."},
    {"Constant", "Outputs a number you choose. With its dial on you can turn it with the mouse while the circuit runs."},
    {"Constant Factor", "Multiplies its input by a constant you set, or divides it by the constant. With its dial on you can turn the constant with the mouse while the circuit runs."},
    {"Constant Offset", "Adds a constant you set to its input."},
    {"Cosine", "Outputs the cosine of its input angle."},
    {"3D Cube", "The Cube component draws a cubical shape in the 3D View window. The position depends on the X, Y, and Z inputs.  The size of the cube is determined by the Width, Height, and Depth inputs, these values are in pixels. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Cube component. The bottom input can be the 3D Reference or the output of a 3D transforming component."},
    {"Cursor Control", "When its Clock input goes high, moves the mouse pointer to the screen point on its X and Y inputs, clicks a set number of times and types a set text there, so that a circuit can work other programs."},
    {"Vector Cross Product", "Outputs the cross product of two 3D vectors."},
    {"3D Cylinder", "The Cylinder component draws a Cylindrical shape in the 3D View window. The position depends on the X, Y, and Z inputs.  The size of the cylinder is determined by the Width, Height, and Depth inputs, these values are in pixels. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Cylinder component. The bottom input can be the 3D Reference or the output of a 3D transforming component."},
    {"Data to Array", "Reads a data text file into an array."},
    {"Data Fetch", "Reads a data file, such as the Data Logger writes, line by line: each rising Read puts the numbers of the next line on its outputs."},
    {"Data Logger", "Writes the values on its inputs to a text file each time it is triggered."},
    {"Date Time", "Outputs a field of the computer's date and time (year, month, day, hour and so on), the time of day, a Julian date, or the workspace's simulated time, as chosen in its dialog."},
    {"Date To Text", "Turns a Julian Day into a text such as Jan 1, 2000."},
    {"Delay", "Passes the value on its input to its output one clock tick late, so that a circuit can feed a value back without an unstable loop. While its bottom (control) input is high it outputs the value on its top input instead."},
    {"Derivative", "Outputs the rate of change of its input over time."},
    {"Matrix Determinant", "Outputs the determinant of a square matrix array."},
    {"2D Dial", "A round dial in a 2D View window that you turn with the mouse: its output grows with each clockwise turn and shrinks with each anticlockwise one, without limits."},
    {"Dialog Ok", "When its Now input rises, shows its text in a message, warning or error box and waits until you close it."},
    {"Dialog Value", "When its Now input rises, asks you for a number and outputs it."},
    {"Dialog Yes/No", "When its Now input rises, asks a question in a box with two or three buttons and raises the output of the button you press."},
    {"Die", "Throws a die each time its input rises to true: its output becomes a random whole number from 1 to 6 and stays so until the next rising edge."},
    {"Directory Array", "When its Read Directory input rises, outputs the names of the files in a folder as an array of texts."},
    {"Make Directory", "When its Now input rises, creates a folder of the given name; its Error output reports a failure."},
    {"Display", "A small character screen: when its Load input rises it reads a character code from its eight data inputs and adds the character to the text it shows."},
    {"Divide", "Divides its top input by its bottom input."},
    {"Dog", "Passes its input through, and puts out the start value set in its dialog while its input has no value. Placed in a loop of parts that all wait for each other, it gets the loop going."},
    {"Vector Dot Product", "Outputs the dot product of two vectors."},
    {"IsDriven", "Outputs true when its input is connected to a part that holds a value."},
    {"Ecliptical to Equatorial coordinates", "Converts ecliptic longitude and latitude into right ascension and declination."},
    {"Elevator Template", "The Elevator Template stands alone; it does not have an icon. It is used to simulate the function of an elevator that services a 2-story building. The elevator can go up or down. Each floor has doors that can open or close and a sensor to indicate when the doors are close."},
    {"Equals", "Outputs true when its two inputs are equal."},
    {"Equals Zero", "Outputs true when its input is zero."},
    {"Equatorial to Ecliptical coordinates", "Converts right ascension and declination into ecliptic longitude and latitude."},
    {"Equatorial to Horizontal coordinates", "Converts right ascension and declination into altitude and azimuth for a place and a Julian Day."},
    {"Exclusive OR Gate", "Its output is true (5) when exactly one of its two inputs is true, and false when both are true or both are false."},
    {"Bitwise XOR", "Treats its two inputs as whole numbers and outputs the bitwise exclusive OR of their bits."},
    {"Expand Date", "Splits a Julian Day into year, month and day, with the time of day as the day's fraction."},
    {"2D Expand", "Splits a 2D coordinate transform into its nine numbers."},
    {"3D Expand", "Splits a 3D coordinate transform, a 4 x 4 matrix, into its sixteen numbers."},
    {"Bitwise Expand", "Splits a whole number into its bits, one logic output per bit."},
    {"Exponential", "Outputs e raised to the power of its input."},
    {"Workspace Exporter", "A frame on the workspace: when its input rises it writes a picture of the parts inside the frame to a JPEG file."},
    {"2D View Exporter", "Writes a picture of a 2D View drawing to a JPEG file when its trigger input rises."},
    {"Array Extrusion", "The Array Extrusion component drags a 2D array in the Z direction and shows the result in the 3D View window. The shape array is any array with two parameters, first X then y. Be sure the 2D shape array has its points running clockwise to produce the proper lighting effects. The position depends on the X, Y, and Z inputs.  The size of the extrusion is determined by the shape array and the Depth input. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Array Extrusion component. The bottom input can be the 3D Reference or the output of a 3D transforming component."},
    {"Extrusion", "The Extrusion component drags a 2D shape in the Z direction and shows the result in the 3D View window. Be sure the 2D shape has its points running clockwise to produce the proper lighting effects. The position depends on the X, Y, and Z inputs. The Sx and Sy inputs scale the 2D shape and the Depth input sets half the thickness. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Extrusion component."},
    {"Factorial", "Outputs the factorial of its input, cut to a whole number n: the product 1 x 2 x 3 and so on up to n (1 for n below 1)."},
    {"Factorial2", "Outputs the factorial of its first input divided by the factorial of its second, n!/k!: the product of the whole numbers from k+1 up to n, or 1 when n is not above k."},
    {"False", "Outputs logic false (0)."},
    {"Array File CRC", "When its trigger input rises, outputs the CRC-32 checksum of every file named in the text array on its input."},
    {"Array File Info", "When its trigger input rises, outputs one piece of information, such as the size or a time stamp, about every file named in the text array on its input."},
    {"File Array Reader", "When its Read File Now input rises, reads a whole file into an array: its bytes as characters, its text lines, or raw binary numbers with or without a header."},
    {"File Reader", "Reads a file one byte at a time: a rising Open opens it, and each rising Get puts the next byte's bits on its outputs D7 to D0 and raises Valid. At the end of the file its Open output falls."},
    {"File Array Writer", "When its Write File Now input rises, writes the array on its input to a binary file, optionally with a header that the File Array Reader reads back."},
    {"File Writer", "Writes a file one byte at a time: a rising Open opens it, and each rising Write writes the byte made of its inputs D7 to D0."},
    {"Array FFT", "Computes the fast Fourier transform of an array: the frequencies it contains."},
    {"Floor", "Rounds its input down to the next whole number."},
    {"Fraction", "Outputs the fractional part of its input (the part after the decimal point)."},
    {"FTP File Transfer", "Sends or fetches a file to or from an FTP server."},
    {"Function Generator", "Looks the value on its input up in a function table, a list of points read from a .fun file, and outputs the table's value there: in steps, along straight lines or along a spline between the points. It draws the table as a small graph."},
    {"Gate Icon", "The Gate Icon button lets you select a pre-built traffic gate and place it on the workspace."},
    {"Gate Template", "The Gate Template and Icon can be used to stop vehicles on a road by being placed so that the Icon’s arm reaches across a road. Another way to use the gate when no roads are present is to block vehicles by placing the gate icon between two barriers. The Gate teaches simple digital control logic. The Template has just two inputs to command the arm to Raise or Lower. If used without feedback the arm will Raise and Lower past the normal stopping points. The template has two outputs that indicate when the arm is Up or Down and these outputs should be used to stop the arm’s motion at the correct positions. Additionally the gate has two sensors that indicate when a vehicle is to the Left or Right of the arm. These sensor outputs can be used to decide when to lift or lower the arm."},
    {"Geometry", "A square chart with 1 to 8 knobs that you drag with the mouse; each knob puts its X and Y on two outputs, so that a circuit can compute from points you place. The knobs can be joined by lines, a polygon or arrows."},
    {"File Get Position", "Outputs the current read or write position in an open file."},
    {"Global Position", "Placed in the circuit of a car, signal light or gate template, outputs the X and Y position and the heading of the icon that runs that circuit."},
    {"Greater Than", "Outputs true when its first input is greater than its second."},
    {"Greater or Equal", "Outputs true when its first input is greater than or equal to its second."},
    {"Greater Than Zero", "Outputs true when its input is greater than zero."},
    {"Greater or Equal Zero", "Outputs true when its input is zero or more."},
    {"Array Grid Input", "A grid of lamps on the workspace, one per element of a two-dimensional array: click a lamp to switch its element between 0 and 5. Its output is the array."},
    {"Hyperbolic Cosine", "Outputs the hyperbolic cosine of its input."},
    {"Hyperbolic Sine", "Outputs the hyperbolic sine of its input."},
    {"Hyperbolic Tangent", "Outputs the hyperbolic tangent of its input."},
    {"IC Input Terminal", "Marks an input pin of an integrated circuit: in a circuit saved for use as a part, it receives the value from outside."},
    {"IC Output Terminal", "Marks an output pin of an integrated circuit: in a circuit saved for use as a part, it passes its value outside."},
    {"2D Image", "Draws an image in a 2D View window."},
    {"Image Difference", "Outputs the absolute difference of two images, pixel by pixel."},
    {"Image Display", "Shows an image on the workspace."},
    {"Image Invert Levels", "Inverts the brightness of every pixel of an image, like a photographic negative."},
    {"Image Auto Levels", "Stretches the brightness of an image so that it uses the full range from black to white."},
    {"Image Fader", "Blends two images under the control of a third: where the control image is bright the first image shows, where it is dark the second."},
    {"Image Mirror Image", "Mirrors an image from left to right."},
    {"Image Flip Image", "The Image Flip inverts an image from top to bottom."},
    {"Image Rotate 90 Right", "Rotates an image a quarter turn clockwise."},
    {"Image Rotate 180", "Rotates an image a half turn."},
    {"Image Rotate 90 Left", "Rotates an image a quarter turn counterclockwise."},
    {"Image Silhouette", "Scans an image from one side and outputs, for every column or row, how far it goes before meeting a pixel darker (or lighter) than a threshold: the image's silhouette seen from that side."},
    {"Image Minimum", "Replaces every pixel of an image by the darkest pixel around it."},
    {"Image Maximum", "Replaces every pixel of an image by the brightest pixel around it."},
    {"Image Mixer", "Combines 2 to 32 images pixel by pixel into one, in one of five mixing modes."},
    {"Image Gaussian", "Blurs an image with a Gaussian filter."},
    {"Image Brightness", "Makes an image brighter or darker."},
    {"Image Contrast", "Raises or lowers the contrast of an image."},
    {"Image Offset", "Shifts an image sideways and up or down."},
    {"Image 2D Project", "Moves, turns, scales or shears an image by the 2D coordinate transform on its second input."},
    {"Image Reader", "Reads a JPEG file into an image array when its Read File Now input rises."},
    {"Image Writer", "Writes the image array on its input to a JPEG file when its Write File Now input rises."},
    {"Import", "The Import component imports a shape in DXF format stored in the Shapes directory and draws it in the 3D View window. The position depends on the X, Y, and Z inputs.  The size of the import is determined by the Sx, Sy, and Sz inputs, these values are multiplied by the imported shape’s dimensions. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Import component. The bottom input can be the 3D Reference or the output of a 3D transforming component."},
    {"In Range", "Outputs true when its input lies between a low and a high limit."},
    {"Information", "A button on the workspace that opens a window of information text when clicked."},
    {"Integer", "Rounds its input to the nearest whole number; halves go toward zero (2.5 gives 2, 2.6 gives 3, -2.5 gives -2)."},
    {"Integrated Circuit", "A saved circuit used as one part: its IC Input and IC Output Terminals become its pins."},
    {"Integrator", "Integrates the difference of its plus and minus inputs over simulated time: at every clock tick its output grows by the time step times (plus - minus). Its top input gives the starting value and its bottom input restarts it there."},
    {"Inverter", "A NOT gate: its output is true when its input is false, and false when it is true."},
    {"Matrix Inverter", "Outputs the inverse of a square matrix array."},
    {"Bitwise NOT", "Treats its input as a whole number and outputs it with every bit flipped."},
    {"Keyboard", "Puts the code of each key typed in its workspace window on eight data outputs and pulses its Valid output."},
    {"Keypad", "A panel of 1 to 16 number fields, one per output: click Enable Keypad and a field, then type digits, sign, decimal point and exponent. Each field's number is its output's value."},
    {"2D Knob", "A thumb in a 2D View window that you drag along a track or over a rectangle; its two outputs give the thumb's position."},
    {"2D Label", "Draws a number between a prefix and a suffix text in a 2D View window."},
    {"Array Labeler", "Sets the labels of the parameters and dimensions of an array."},
    {"Array Labels", "Outputs the labels of an array's parameters or dimensions as texts."},
    {"Analog Latch", "Copies the values on its data inputs to its outputs at a rising edge of its trigger input (Strobe) or while the trigger is high (Gate), and holds them otherwise. Type a digit with it selected to set the number of inputs."},
    {"Less Than", "Outputs true when its first input is less than its second."},
    {"Less or Equal", "Outputs true when its first input is less than or equal to its second."},
    {"Less Than Zero", "Outputs true when its input is less than zero."},
    {"Less or Equal Zero", "Outputs true when its input is zero or less."},
    {"3D Light", "Adds a directional light, a point light or a spotlight to the 3D View window; its colour comes from three inputs and its place from the transform on its fourth."},
    {"LED", "Lights up when its input is true. Type a digit with it selected to set the number of inputs."},
    {"Limit", "Keeps its input between a lower and an upper limit."},
    {"Linear Filter", "Filters a signal: each time it samples (at a rising edge of its trigger input, or on the clock at a rate on an input) it outputs the sum of the last 32 samples weighted by the coefficient array on its Coefs. input or, without one, by a built-in Boxcar, Triangle or Cosine window."},
    {"Array Linear Filter", "Filters the values of an array with a moving weighted sum, using a coefficient array or a built-in kernel."},
    {"2D Lens", "Draws an optical lens in section in a 2D View window: a box whose left and right sides are arcs of given radii, for convex, concave and meniscus lenses."},
    {"Logarithm (Natural)", "Outputs the natural logarithm (base e) of its input."},
    {"Logarithm (Base 10)", "Outputs the base 10 logarithm of its input."},
    {"Logic Analyzer", "Draws the logic levels of its inputs over time, like an oscilloscope for digital signals."},
    {"Maximum", "Outputs the larger of its two inputs."},
    {"Memory Stack", "Stores up to 31 values: a rising edge on Input Strobe pushes the value on Data Input, one on Output Strobe takes a value off to Output, last in first out or first in first out. The stored values are also output as an array."},
    {"Analog Message Display", "Shows a text chosen by the value on its input from a message table: each row of the table gives a range of values, a text and its colours."},
    {"Digital Message Display", "Shows one of two texts: its true message while its input is true, its false message otherwise, each in its own colours."},
    {"Analog Meter", "Shows up to 16 values as needles on a dial or a meter scale."},
    {"Digital Meter", "Shows the value on its input as digits. Type a digit with it selected to set the number of digits (0 for 17)."},
    {"Minimum", "Outputs the smaller of its two inputs."},
    {"Modulo", "Outputs the remainder of dividing its first input by its second."},
    {"Moon Position", "Outputs the Moon's ecliptic latitude, longitude and distance from the centre of the Earth for the Julian Day on its input."},
    {"Moonrise Moonset", "Outputs the times of moonrise and moonset for a date and place."},
    {"Moon Phase", "Outputs the Julian Day of a phase of the Moon: the whole number of its input counts lunations from the New Moon of 6 January 2000, and the fraction .00, .25, .50 or .75 asks for the New Moon, First Quarter, Full Moon or Last Quarter."},
    {"2D Mouse", "Outputs the position of the mouse and its button state in a 2D View window."},
    {"Multiplex", "Passes one of its two data inputs to its output as its control input says (Switch mode), or fades from one data input to the other as the control goes from 0 to 5 (Fader mode). Data and control may be arrays."},
    {"Multiply", "Multiplies its two inputs."},
    {"Matrix Multiply", "Multiplies two matrix arrays."},
    {"Negative", "Outputs its input with the sign changed."},
    {"Not Equal", "Outputs true when its two inputs differ."},
    {"Not Equal Zero", "Outputs true when its input is not zero."},
    {"Note", "A note of text on the workspace for comments. It has no terminals."},
    {"One Shot", "Answers each rising edge of its input with a true output: a pulse that lasts until the next clock tick, or a square pulse of a set width in simulated seconds, which in the retriggerable mode restarts at every further rising edge."},
    {"File Open", "Opens a file for the file parts and outputs its handle."},
    {"OR Gate", "Its output is true when any of its inputs is true. Choose 2 or 3 inputs, or invert the output (NOR), in its dialog."},
    {"Bitwise OR", "Treats its two inputs as whole numbers and outputs the bitwise OR of their bits."},
    {"Array Outer Product", "Combines every element of one array with every element of another, by product, sum, difference or quotient, into a larger array."},
    {"2D Oval", "Draws an oval in a 2D View window."},
    {"2D Paragraph", "Draws a paragraph of text in a 2D View window."},
    {"2D Parallelogram", "Draws a parallelogram in a 2D View window."},
    {"Pie Chart", "Shows the values on its inputs as slices of a pie."},
    {"Pixel Painter", "While its Paint input is high, paints the pixel at its X and Y inputs in the colour of its red, green and blue inputs into its own picture, shown on the workspace and in a 2D View window."},
    {"Pixel Picker", "Shows a bitmap image on the workspace and, while its Get input is high, outputs the red, green and blue values of the pixel at its X and Y inputs."},
    {"PID Controller", "A proportional, integral and derivative controller that drives a process toward a set point."},
    {"Planet Position", "Outputs a planet's heliocentric ecliptic latitude, longitude and distance for the Julian Day on its input."},
    {"Planet Statistics", "Outputs a fixed fact about the planet whose number is on its input, chosen in its dialog: its name, semimajor axis, sidereal period, eccentricity, equatorial radius or axial inclination."},
    {"2D Point", "Draws a point in a 2D View window."},
    {"3D Point", "The 3D Point component draws an small dot in the 3D View window. The position of the dot depends on where the values of the X, Y, and Z inputs fall in the Cartesian coordinate system connected to the bottom of the Point component. The size and color of the point are set in the Point’s dialog. The bottom input can be either the 3D Reference or the output of a 3D transforming component. The point also outputs its coordinates in the current view."},
    {"Point in Polygon", "Outputs true when a point lies inside a polygon."},
    {"2D Poly", "Draws a polygon or line through the points of an array in a 2D View window."},
    {"Array Polynomial", "Evaluates a polynomial in one or two variables, whose coefficients arrive as an array, at the value or array of values on its X input."},
    {"Array Polynomial Fit", "Fits a polynomial to the points of an array and outputs its coefficients."},
    {"Power", "Outputs its first input raised to the power of its second; an exponent of 0 or less gives 0."},
    {"Is Prime", "Outputs true when its input, cut to a whole number, is a prime number not above 100,000,000."},
    {"Array Params Dims", "Outputs the number of parameters and the number of dimensions of an array."},
    {"Product", "Multiplies a running product by the value on its input each time its strobe input rises, and outputs the product. Its reset input starts it again at the value on its start input."},
    {"Pulse Generator", "Outputs a repeating wave: narrow pulses, square, triangle, sawtooth or sine."},
    {"Random Number", "Outputs a random number from 0 up to, but not including, the value on its input. It draws a new number at every clock tick while the circuit runs and whenever its input changes."},
    {"Array Ranges", "Outputs the size of each of the first dimensions of an array."},
    {"Array Ravel", "Pours the elements of an array into a new shape, such as one long row, or picks the runs of valid values out of it."},
    {"File Read Many", "Reads a given number of binary values from an open file into an array."},
    {"File Read One", "Reads one binary value from an open file."},
    {"File Read String", "Reads a number of texts, in a string format you choose, from an open file into a text array."},
    {"Read Only Memory", "Holds a string of bytes typed in its dialog; while its Open input is high, each rising edge of its Get input puts the next byte on its eight data outputs."},
    {"Receiver", "Puts out the value sent by the Transmitter on the same channel, read once each clock tick."},
    {"Reciprocal", "Outputs 1 divided by its input."},
    {"2D Rectangle", "Draws a rectangle in a 2D View window."},
    {"2D Reference", "Starts a chain of 2D coordinate transforms: its output is the identity transform, for the 2D transform and shape parts."},
    {"3D Reference", "Starts a chain of 3D coordinate transforms: its output is the identity, for the 3D transform, shape and light parts."},
    {"Remote", "Writes the value on its input into every Constant, Constant Factor, Constant Offset, Slider or Switch that matches its type and labels, as if you had set it by hand."},
    {"Array Repeat", "Repeats an array, or each of its elements, a number of times to make a longer array."},
    {"Array Replace", "Replaces elements of an array with new values."},
    {"Array Resample", "Samples an array on a regular grid of a new size, interpolating between its elements."},
    {"Revolution", "The Revolution component turns a 2D shape around the x, y or z axis, chosen in its dialog, and shows the result in the 3D View window. To correct strange lighting effects reverse the direction of the 2D shape being used. The position depends on the X, Y, and Z inputs; the Sx, Sy, and Sz inputs scale it. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Revolution component."},
    {"Array Revolution", "The Array Revolution component turns a 2D shape array around the x, y or z axis, chosen in its dialog, and shows the result in the 3D View window. To correct strange lighting effects reverse the direction of the 2D shape array being used. The position depends on the X, Y, and Z inputs. The position, orientation and size depend on the Cartesian coordinate system connected to the bottom of the Revolution component."},
    {"Road", "A road that cars follow: drag its points to shape it. It has a speed limit; optionally a Road Closed input closes it and a Car On Road output tells whether a car is on it."},
    {"2D Rotate", "Rotates a 2D coordinate system by an angle."},
    {"3D Rotate", "Rotates a 3D coordinate system around an axis."},
    {"Array Rotate", "Turns a two- or three-dimensional array by a quarter or half turn; a one-dimensional array is reversed."},
    {"Sample Hold", "Passes its input to its output while its control input is false, and holds the last value on its output while the control is true."},
    {"2D Scale", "Scales a 2D coordinate system."},
    {"3D Scale", "Scales a 3D coordinate system."},
    {"Array Segmenter", "Cuts an array into segments: each run of elements that meets a condition goes on an output of its own, and a count output tells how many were found."},
    {"Selector", "Passes one of its 2 to 30 data inputs to its output, chosen by its Switch input. The data may be arrays; an array on Switch picks, element by element, from the inputs it names."},
    {"Array Sequencer", "Runs a saved integrated circuit on each element of its input array, a given number of times, and outputs the input together with the result of every run."},
    {"IC Sequence Index", "Inside the circuit that an Array Sequencer runs, outputs the number of the repetition being run (1 to the number of times)."},
    {"IC Sequence Position", "Inside the circuit that an Array Sequencer runs, outputs an array that tells the position of the element being computed."},
    {"Scatter Chart", "Shows up to eight points, each placed by an x and a y input, as symbols, lines or a spline through them; it keeps no history."},
    {"Segment Display", "Shows the value on its input as a bar of LED cells between a low and a high limit: the cells up to the value are lit (fill mode), or only the cell at the value (single mode)."},
    {"Array Set Difference", "Outputs the elements found in only one of two arrays: in either one, only in the first or only in the second."},
    {"Array Set Intersection", "Outputs the elements found in both arrays."},
    {"File Set Position", "Moves the read or write position of an open file."},
    {"Array Set Union", "Outputs the elements found in either array, each once."},
    {"2D Shape", "Draws a shape from a shape file in a 2D View window."},
    {"3D Shape", "The 3D Shape component draws a user created shape from a 3D shape file in the 3D View window. The position depends on the X, Y, and Z inputs. The Sx, Sy and Sz inputs scale the shape. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Shape component. The bottom input can be the 3D Reference or the output of a 3D transforming component."},
    {"Bitwise Shift Left", "Treats its two inputs as whole numbers and shifts the bits of the first left by the number of places on the second (0 to 31)."},
    {"Bitwise Rotate Right", "Treats its two inputs as whole numbers and shifts the bits of the first right by the number of places on the second (0 to 31). The sign bit is copied in from the left: it shifts, it does not rotate."},
    {"Array Shuffle", "Rearranges the elements of an array by one of eight card-shuffling rules each time its trigger input fires."},
    {"Signal Light Icon", "A traffic signal at a crossing on the workspace, run by the circuit of a saved Signal Light Template; the cars obey its lamps."},
    {"Signal Light Template", "The template of a traffic signal: your circuit sets each of its four lamps (North, South, East, West) to red or yellow, and its four Sensor outputs report waiting cars. Save the circuit to make Signal Light Icons."},
    {"Sine", "Outputs the sine of its input angle."},
    {"Sign", "Outputs -1, 0 or 1 by the sign of its input."},
    {"Simplex Solver", "Drives its parameter outputs toward the values that make a function smallest: the circuit computes the function from them and feeds it back to the Function input, and each rising edge of the Clock input takes one step of the downhill simplex method, until Done shows the best parameters."},
    {"Array Simplex", "Finds the minimum of a function that you build as a circuit: its Parameters output carries trial coordinates to the circuit, the result comes back on its Function input, and each rising edge of its Clock input takes one step of the downhill simplex method until Done."},
    {"Array Singular Value Decomposition", "Fits a surface z = f(x, y), a polynomial of up to the third degree, to the points of an array by least squares through a singular value decomposition, and outputs the coefficients, the chi-square and a Ready flag."},
    {"File Skip", "Moves the position of an open file forward by a number of bytes, or past the next occurrence of a byte or a text."},
    {"Slider", "A slider on the workspace that you drag to set a value."},
    {"Socket Connect", "Opens a network connection to a host and port while its Connect input is high, and passes it on to Socket Client parts."},
    {"Socket Client", "At each rising edge of its Strobe input, sends a line of text over the connection from a Socket Connect and outputs the reply as a number, a text or an array."},
    {"Sonograph Recorder", "Paints the array on its input as a column of colour cells, one cell per element coloured by its value, and scrolls the columns past as a picture over time."},
    {"Play Sound", "Plays a WAVE file from the Sounds folder each time its Play Now input rises."},
    {"Array Sound", "Makes a WAVE sound from an array of one or two parameters (mono or stereo) and plays it or writes it to the Sounds folder."},
    {"Sound Reader", "Reads a WAVE sound file into an array."},
    {"Sound Synthesizer", "Plays a tone of the pitch, amplitude and duration on its inputs each time its Play Now input rises: a square, sawtooth or sine wave or a mix of harmonics."},
    {"MIDI Send", "Sends notes and program changes to a MIDI output."},
    {"3D Sphere", "The Sphere component draws a spherical shape in the 3D View window. The position depends on the X, Y, and Z inputs.  The size of the sphere is determined by the Width, Height, and Depth inputs, these values are in pixels. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Sphere component. The bottom input can be the 3D Reference or the output of a 3D transforming component."},
    {"Square", "Outputs its input multiplied by itself."},
    {"Square Root", "Outputs the square root of its input."},
    {"Status", "Its output is true while the workspace is in the run state it watches (stopped, running, paused or small steps), chosen in its dialog."},
    {"State Machine", "One state of a state machine: states with the same group name form a group in which one state is true at a time. When a state's input rises, that state becomes true at the next clock tick and the group's previous state false. One state per group can start true after a reset."},
    {"State Name", "Outputs the name of the true state of a State Machine group, as a text."},
    {"Stepper Motor", "Simulates a four-coil stepper motor: energise the coils through its four inputs and the rotor turns to follow them; its Shaft output gives the shaft's position in turns."},
    {"String Builder", "Builds texts one character at a time: a rising Load adds the character whose code is on Character to the current text, Next moves on to the next text and Clear empties them all. Its output is the array of texts."},
    {"String CRC", "Outputs the CRC-32 checksum of every text of a text array."},
    {"String Find", "Searches every text of a text array for a find text and outputs where or whether it was found, or the indexes of the texts that hold it."},
    {"String Length", "Outputs the number of characters of every text of a text array."},
    {"String Subset", "Pulls the pieces between a start and an end string out of a text, with an optional prefix, suffix and separator, and outputs them as a character array."},
    {"String Trimmer", "Removes blanks and tabs from the start and end of every text of a text array."},
    {"Strip chart Recorder", "Draws the values on its inputs over time, like a paper chart recorder."},
    {"Substring", "Cuts a piece out of every text of a text array, given its start and length."},
    {"Subtract", "Subtracts its bottom input from its top input."},
    {"Sudoku Hint", "Takes a Sudoku puzzle as a 9 x 9 array and outputs one step toward its solution: the row and column of a cell, the digit it must hold and how that was found, or an error in the puzzle."},
    {"Sum", "Adds the value on its input to a running total each time its strobe input rises, and outputs the total. Its reset input starts the total again at the value on its start input."},
    {"Sun Position", "Outputs the Sun's ecliptic latitude, longitude and distance from the centre of the Earth for the Julian Day on its input."},
    {"Sunrise Sunset", "Outputs the times of sunrise and sunset for a date and place."},
    {"3D Surface", "The Surface component draws a Surface shape in the 3D View window. The position depends on the X, Y, and Z inputs.  The size of the surface is determined by the Width, Height values in pixels. The Surface input is an two-dimensional one-parameter array that determines the height of the surface. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Surface component. The bottom input can be the 3D Reference or the output of a 3D transforming component."},
    {"Switch", "A column of 1 to 16 switches on the workspace, each driving one output true (5) or false (0): click them, or bind a key in its dialog. A momentary switch is on only while held. Type a digit with it selected to set the number of switches."},
    {"Tangent", "Outputs the tangent of its input angle."},
    {"2D Text", "Draws text in a 2D View window."},
    {"Text Display", "Shows the text on its input on the workspace."},
    {"Image Threshold", "Turns an image into black and white at a brightness threshold."},
    {"Image Transition", "Changes from one image to another with a transition effect."},
    {"Tide Height", "Predicts the tide at a station chosen in its dialog for the year, month and day on its inputs (2001 to 2030): it outputs the station's position, the day's heights at 5-minute steps as an array and a table of the day's high and low waters."},
    {"Timer", "Measures how long its left input has been true, in simulated time, and shows it on a four-digit display: the count stops while the input is false and goes on when it is true again; the bottom input resets it to zero. Its output turns true when the count reaches the preset time and stays true until the next reset."},
    {"3D Torus", "The Torus component draws a toroidal shape in the 3D View window. The position depends on the X, Y, and Z inputs.  The size of the torus is determined by the other 4 inputs, these values are in pixels. The position, orientation and size also depend on the Cartesian coordinate system connected to the bottom of the Torus component. The bottom input can be the 3D Reference or the output of a 3D transforming component."},
    {"2D Transform", "Maps the point (x, y) on its inputs through the 2D coordinate transform on its transform input."},
    {"3D Transform", "Maps the point (X, Y, Z) on its inputs through the 3D coordinate transform on its transform input."},
    {"2D Translate", "Moves a 2D coordinate system by an x and y offset."},
    {"3D Translate", "Moves a 3D coordinate system by an x, y and z offset."},
    {"Transmitter", "Sends the value on its input to every Receiver on the same channel."},
    {"Array Transpose", "Swaps the rows and columns of a matrix array."},
    {"2D Trapezoid", "Draws a trapezoid in a 2D View window."},
    {"2D Triangle", "Draws a triangle in a 2D View window."},
    {"True", "Outputs logic true (5)."},
    {"2D Vector", "Draws a line, an arrow, or a shape of the shape list from one point to another in a 2D View window."},
    {"3D Vector", "The 3D Vector component draws a line from a start point to an end point in the 3D View window, with an optional arrowhead at the end. The end points are set with the X0, Y0, Z0, X1, Y1 and Z1 inputs in the Cartesian coordinate system connected to the bottom of the Vector component; arrays on the inputs draw one arrow per element. The line width and colour are set in its dialog; a Color input can override the colour."},
    {"Water Beaker Template", "The Water Beaker Template stands alone; it does not have an icon. It is used to simulate the function of a beaker of water on a hot plate. The beaker contains 500 ml of water at room temperature (25 degrees centigrade). The hot plate has a coil that will heat to about 600 degrees when 10 volts is connected to the Heater input. The coil heats the plate to about 200 degrees maximum. The water temperature is output on the right. You can drop a cube of ice into the water to see how well your program can recover as the ice melts. When the ice has completely melted a fresh cube will be ready to drop."},
    {"File Write Many", "Writes every element of the array on its input to an open file as binary values."},
    {"File Write One", "Writes the value on its input to an open file as one binary value."},
    {"File Write String", "Writes every text of the array on its input to an open file, in a string format you choose."},
    {"X Y Plotter", "Plots its y input against its x input as a line on the workspace."},
    {"Array Zero Crossing", "Finds where the values of an array cross zero."},
};

// Catalog row -> description, made once.
const char* const* RowDescriptions() {
  // One pointer per catalog row, zero-initialised and then filled by the lambda below before the
  // first return. Each pointer ends up referring either to a string literal of kDescriptions or to
  // an empty literal, so callers may keep the pointers for the whole run without copying the text.
  static const char* rows[CATALOG_ROWS] = {};
  // Initialising a function-local static through a lambda runs the fill exactly once, on the first
  // call, and C++ makes concurrent first calls wait until it is done; later calls skip straight to
  // the return. The bool exists only to hang that one-time run on, and its value is never read.
  static const bool built = [] {
    // Each row is matched against the table by its catalog name. Example: a row named "Sine" finds
    // the Sine entry and points at its text, while a row whose name appears nowhere in
    // kDescriptions keeps the empty text. Two catalog rows with the same name both receive the
    // same text.
    for (int r = 0; r < CATALOG_ROWS; ++r) {
      // Setting the empty text first means no row keeps the null left by the zero initialisation,
      // even when nothing matches, so every later reader gets a usable string.
      rows[r] = "";
      // A linear scan over the whole table for each row: the one-time build costs about
      // CATALOG_ROWS times the table size string comparisons. After that, every lookup is a plain
      // array index.
      for (const PartDescription& d : kDescriptions)
        if (std::strcmp(d.name, ComponentCatalog[r].name) == 0) {
          rows[r] = d.text;
          break;
        }
    }
    return true;
  }();
  (void)built;
  // Returns the same array on every call. It is indexed by catalog row and has exactly
  // CATALOG_ROWS entries, so callers must stay within 0..CATALOG_ROWS-1, which
  // ComponentDescription checks before indexing.
  return rows;
}

// Shared exit of the information window. The result is stored before the window is destroyed,
// because ShowPartInformation reads it from the same PartInformationState after its window call
// has returned. Each caller here is the last step of its event case, so the window is not touched
// again once it is gone.
void CloseInformation(WINDOW win, PartInformationState& st, int32_t result) {
  st.result = result;
  // Destroying the window is what ends the information window; no separate flag marks it closed.
  xvt_vobj_destroy(win);
}

// Workspace hook for part information. It looks up the window's workspace and requires the part
// index to lie in 0..partCount-1, so a window without a workspace, a negative index or an index
// past the last part shows nothing. Example: with partCount 5, index 5 is ignored and index 4
// shows the fifth part.
void ServiceShowPartInformation(WINDOW win, int part) {
  Workspace* ws = WorkspaceOfWindow(win);
  // Passes the part's address inside the workspace's parts array, so the information shown is that
  // of the live part and not of a copy.
  if (ws && part >= 0 && part < ws->partCount) ShowPartInformation(win, &ws->parts[part]);
}

// About hook: the window argument is unused because the About box always opens on the
// application's task window.
void ServiceAbout(WINDOW) { ShowAboutBox(); }

}  // namespace

// Number of entries in kDescriptions, taken from the array itself at compile time, so adding an
// entry changes the count without other edits. With PartDescriptionAt it lets callers walk the
// table in its own order, independent of CATALOG_ROWS and of whether each name has a catalog row.
int PartDescriptionCount() { return static_cast<int>(std::size(kDescriptions)); }

// No bounds check: k must lie in 0..PartDescriptionCount()-1. The reference points into the
// constant table and stays valid for the whole run.
const PartDescription& PartDescriptionAt(int k) { return kDescriptions[k]; }

// Description of a catalog row, or an empty text when the row is out of range or no table entry
// carries its name. Callers cannot tell those two cases apart, but they never need to test for
// null. The first in-range call builds the row table.
const char* ComponentDescription(int row) {
  // Checked before RowDescriptions is called, so an out-of-range row neither builds the table nor
  // indexes past it. Example: row -1 or row CATALOG_ROWS returns the empty text at once.
  if (row < 0 || row >= CATALOG_ROWS) return "";
  // The pointer returned is never null, because the build gave every row at least the empty text.
  return RowDescriptions()[row];
}

// Opens the information window for one placed part and, if the user picked Find It there, opens
// Find Component afterwards.
void ShowPartInformation(WINDOW win, const Part* part) {
  // A null part returns before any lookup, so hooks may pass a missing part without a check of
  // their own.
  if (!part) return;
  // Type and choice both go into the lookup, so parts of one type that differ by choice can land
  // on different catalog rows, each with its own name and text.
  const int row = CatalogRowOf(part->type, part->choice);
  // A negative row means CatalogRowOf has no row for this type and choice: no window opens and
  // Find Component is not offered.
  if (row < 0) return;
  // The state lives on this stack frame, and the handler reaches it through the window's data
  // pointer. The title is the catalog row's name, not anything stored in the part. Result starts
  // as PART_INFORMATION_CLOSED, so every way of leaving the window except the Find It button
  // leaves that value in place.
  PartInformationState st{ComponentCatalog[row].name, ComponentDescription(row), PART_INFORMATION_CLOSED};
  // The window is parented to the application task window with all events enabled, and st is
  // handed over as its data. st.result is read right after this call returns, and st ends with
  // this function, so the code relies on the window having been closed by the time the call comes
  // back.
  xvt_win_create_res(PART_INFORMATION_RESOURCE, xvt_app_task_window(), EM_ALL, PartInformationHandler, &st);
  // Find Component opens on the caller's window rather than on the task window, and only after the
  // information window has been destroyed. Enter, Escape, OK and the close box all skip it.
  if (st.result == PART_INFORMATION_FIND_IT) FindComponent(win);
}

// Event handler of the information window. It returns 0 for every event and acts only on the five
// event types listed in the switch.
int32_t PartInformationHandler(WINDOW win, EVENT* ev) {
  // The data pointer is the address of ShowPartInformation's local st, so the result written here
  // through CloseInformation is exactly what ShowPartInformation reads afterwards.
  auto* st = static_cast<PartInformationState*>(xvt_vobj_get_data(win));
  // Checked before the switch: a window created without data, or a null event pointer, is left
  // untouched and answered with 0.
  if (!st || !ev) return 0;
  switch (ev->type) {
    // On creation the title becomes the part's catalog name and the read-only field receives the
    // description. If the field cannot be found, the title is still set and the window opens with
    // an empty field, the same as for a part whose description is empty.
    case E_CREATE:
      xvt_vobj_set_title(win, st->name);
      if (TXEDIT tx = xvt_win_get_tx(win, kText)) xvt_tx_set_text(tx, st->description);
      break;
    // Each repaint clears the whole window to light grey; the handler draws nothing else by hand.
    case E_UPDATE: xvt_dwin_clear(win, COLOR_LTGRAY); break;
    // The close box counts as a plain close, with the same result as the OK button.
    case E_CLOSE: CloseInformation(win, *st, PART_INFORMATION_CLOSED); break;
    case E_CHAR:
      // Character codes 13 and 27 are Enter and Escape. Both close with the plain result, so
      // neither key ever leads to Find Component; any other character is ignored and the window
      // stays open.
      if (ev->v.chr.ch == 13 || ev->v.chr.ch == 27) CloseInformation(win, *st, PART_INFORMATION_CLOSED);
      break;
    case E_CONTROL:
      // Two separate tests, but the ids differ, so one control event closes the window at most
      // once. Any other control id, such as the text field's, leaves the window open.
      if (ev->v.ctl.id == kOk) CloseInformation(win, *st, PART_INFORMATION_CLOSED);
      // The only path that stores PART_INFORMATION_FIND_IT, which is what makes
      // ShowPartInformation open Find Component once the window is gone.
      if (ev->v.ctl.id == kFindIt) CloseInformation(win, *st, PART_INFORMATION_FIND_IT);
      break;
    // Every other event type passes through without action.
    default: break;
  }
  return 0;
}

// Opens the About window on the application task window. The marker is static, so the address
// handed over as window data stays valid after this function returns, however long the window
// stays open; no handler reads its value.
void ShowAboutBox() {
  // The handler needs no record; any non-null data marks the window as ours.
  static int marker = 0;
  xvt_win_create_res(ABOUT_RESOURCE, xvt_app_task_window(), EM_ALL, AboutBoxHandler, &marker);
}

// Handler of the About window. It keeps no state of its own and returns 0 for every event. The
// close box, Enter, Escape or the OK button each destroy the window.
int32_t AboutBoxHandler(WINDOW win, EVENT* ev) {
  // Only the event pointer is checked; the window's data is never needed here, so no data lookup
  // is made.
  if (!ev) return 0;
  switch (ev->type) {
    // Repaint clears to light grey, matching the information window.
    case E_UPDATE: xvt_dwin_clear(win, COLOR_LTGRAY); break;
    // The close box destroys the window straight away, without the event mask step used by the OK
    // button.
    case E_CLOSE: xvt_vobj_destroy(win); break;
    case E_CHAR:
      // Codes 13 and 27 are Enter and Escape; like the close box, they destroy the window at once.
      // Other characters are ignored.
      if (ev->v.chr.ch == 13 || ev->v.chr.ch == 27) xvt_vobj_destroy(win);
      break;
    case E_CONTROL:
      // Only the OK button id is acted on; any other control id leaves the window open.
      if (ev->v.ctl.id == kAboutOk) {
        // Events still queued for the window must not reach it while it goes.
        xvt_win_set_event_mask(win, EM_NONE);
        // Pending events are processed only after the mask is set to EM_NONE, so any still queued
        // for this window arrive while it accepts none. Destroying the window comes last, which
        // keeps it alive until the queue has been worked through.
        xvt_app_process_pending_events();
        // After destruction, the handler breaks out and returns without touching win again.
        xvt_vobj_destroy(win);
      }
      break;
    default: break;
  }
  return 0;
}

// Installs this file's two workspace hooks. Each is set only while it is still empty, so a hook
// installed earlier by other code wins, and calling this more than once changes nothing.
void InstallPartInfoServices() {
  // A reference to the shared service record, so the assignments below change the record that
  // every workspace caller reads.
  WorkspaceServices& s = WorkspaceServicesGet();
  // Part information goes through ServiceShowPartInformation, which turns the workspace's part
  // index into a part pointer after a range check.
  if (!s.ShowPartInformation) s.ShowPartInformation = ServiceShowPartInformation;
  // The About hook ignores its window and opens the same About box on the task window.
  if (!s.ShowAboutBox) s.ShowAboutBox = ServiceAbout;
}
