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

constexpr int kOk = 10;
constexpr int kFindIt = 11;
constexpr int kText = 20;
constexpr int kAboutOk = 1;

XVT_RES_WINDOW(PART_INFORMATION_RESOURCE, "Component Description",
               TextEdit(kText).ReadOnly().Size(420, 0).Lines(6), DefButton(kOk, "OK"),
               Button(kFindIt, "Go To: Find It..."));

XVT_RES_WINDOW(ABOUT_RESOURCE, "About Vorlanix", Text(10, "Vorlanix").Centered(),
               Text(11, "Build circuits of components, wire them together and run them.").Centered(),
               Text(12, "Help > Find a Component... lists every component with a description.").Centered(),
               DefButton(kAboutOk, "OK"));

// In catalog order; each component name once.
constexpr PartDescription kDescriptions[] = {
    {"Absolute Value", "Outputs the absolute value of its input: negative numbers lose their sign, positive numbers pass unchanged."},
    {"AES Cypher", "Enciphers or deciphers a text or array with the AES cipher and a key you give it. The result appears on its output."},
    {"2D Arc", "Draws an arc (a part of an oval's outline) in a 2D View window. Its inputs set the size, the start and end angles and the coordinate transform."},
    {"Add", "Adds its two inputs.  Inputs are located on the left side of the Adder. The output (sum) is on the right."},
    {"Advanced Logic", "A logic table: each combination of its logic inputs selects a row of a table you edit, and that row sets its outputs."},
    {"AND Gate", "Its output is true (5) only when every input is true. Add inputs or invert the output in its dialog."},
    {"Bitwise AND", "Treats its two inputs as whole numbers and outputs the bitwise AND of their bits."},
    {"Any State", "Belongs to the state machine parts: it acts whatever the current state is, so a condition can move the machine from any state."},
    {"Arc Cosine", "Outputs the angle whose cosine is the input (the input must lie between -1 and 1)."},
    {"Arc Sine", "Outputs the angle whose sine is the input (the input must lie between -1 and 1)."},
    {"Arc Tangent", "Outputs the angle whose tangent is the input."},
    {"Arc Tangent 2", "Outputs the angle of the point given by its two inputs (y and x), correct in all four quadrants."},
    {"Array Assemble", "Builds one array from values or arrays arriving on its inputs."},
    {"Average", "Outputs the average of its inputs."},
    {"Array Compress", "Takes the values on its inputs and packs them into one array. Type a digit with it selected to set the number of inputs."},
    {"Array Concatenate", "Joins two arrays end to end into one longer array."},
    {"Array Constant", "Outputs an array whose values you type in its dialog."},
    {"Array Combine", "Combines the elements of two arrays, element by element, into a new array."},
    {"Array Converter", "Converts an array to another element type (double, single, long, short, character or text)."},
    {"Array Convolution", "Convolves an array with a kernel array, as used for smoothing and filtering."},
    {"Array Data Gather", "Collects the values arriving on its inputs into an array, one entry each time it is triggered."},
    {"Array Data Store", "Stores incoming values in an array that grows as data arrives, and outputs the stored array."},
    {"Array Differentiate", "Outputs the differences between neighbouring elements of an array: its derivative."},
    {"Array Do Spline", "Fits a smooth cubic spline through the points of an array and outputs the interpolated curve."},
    {"Array Editor", "Shows an array as a grid of numbers on the workspace that you can edit in place with the mouse and keys."},
    {"Array Expand", "Splits the elements of an array onto separate outputs. Type a digit with it selected to set the number of outputs."},
    {"Array Format", "Turns the elements of an array into text using a format you choose."},
    {"Array Find Index", "Finds the element at a given index of an array and outputs where it is."},
    {"Array Find Match", "Searches an array for elements that match a value or text and outputs where they are."},
    {"Array Find Value", "Searches an array for a value and outputs the index of the first element that equals it."},
    {"Array Generator", "Creates an array of evenly spaced values, for example for the x axis of a plot."},
    {"Array Geometry", "Edits a set of points on the workspace with the mouse and outputs them as an array."},
    {"Array Get Value", "Outputs the value of one element of an array, chosen by its index inputs."},
    {"Array Histogram", "Counts how many elements of an array fall into each of a number of bins and outputs the counts."},
    {"Array Integrate", "Outputs the running sum (integral) of the elements of an array."},
    {"Array Linear Regression", "Fits a straight line through the points of an array and outputs its slope and offset."},
    {"Array Lister", "Lists the elements of an array as text on the workspace."},
    {"Array Loess", "Smooths the points of an array with a locally weighted regression."},
    {"Array Lookup", "Uses its input as an index into a table array and outputs the value found there."},
    {"Array Mirror", "Reverses the order of the elements of an array."},
    {"Array Motor Drive", "Drives a stepper motor through a sequence of positions held in an array."},
    {"Array Parameter Joiner", "Joins arrays as the parameters of one array. Type a digit (2 to 9) with it selected to set the number of inputs."},
    {"Array Parameter", "Outputs one parameter (column) of a multi-parameter array."},
    {"Array Permute", "Reorders the dimensions of an array."},
    {"Array Plotter", "Plots the values of an array as a graph on the workspace."},
    {"Array Tabbed Reader", "Reads a tab- or comma-separated text file into an array."},
    {"Array Tabbed Saver", "Writes an array to a tab-separated text file that spreadsheets can read."},
    {"Array Saver", "Writes an array to an array text file when triggered."},
    {"Array Scalar Joiner", "Joins the single values on its inputs into one array. Type a digit (2 to 9) with it selected to set the number of inputs."},
    {"Array Scalar Splitter", "Puts the elements of an array onto separate outputs. Type a digit with it selected to set the number of outputs."},
    {"Array Sorter", "Sorts the elements of an array in ascending or descending order."},
    {"Array Parameter Splitter", "Splits the parameters of an array onto separate outputs. Type a digit with it selected to set the number of outputs."},
    {"Array Scan", "Steps through an array and outputs one element after another."},
    {"Array Statistics", "Outputs statistics of an array: count, minimum, maximum, mean and standard deviation."},
    {"Array Subset", "Outputs a part of an array, chosen by start and length inputs."},
    {"Array Inner Sum", "Adds up the elements of an array along one dimension."},
    {"Array Synthesizer", "Builds a sound wave as an array from the tones and settings you give it."},
    {"Array Table", "Shows an array as a table of rows and columns on the workspace."},
    {"Audio Capture", "Records sound from the computer's sound input into an array."},
    {"2D Axis", "Draws an x and y axis with tick marks in a 2D View window."},
    {"3D Axis", "Draws three coordinate axes in the 3D View window."},
    {"Barrier", "A barrier for the car simulations: cars stop in front of it while it is closed."},
    {"Array Bender", "Bends a 3D shape held in an array along a curve."},
    {"2D Bezier", "Draws a smooth Bezier curve through control points in a 2D View window."},
    {"Bezier", "Computes the points of a Bezier curve from its control points."},
    {"3D Blob", "Draws a smooth, rounded solid shape in the 3D View window."},
    {"Buss In", "Sends the value on its input to every Buss Out with the same name, without a wire."},
    {"Buss Out", "Outputs the value of the Buss In with the same name."},
    {"Button", "A push button on the workspace: its output is true while you click it."},
    {"2D Button", "A push button drawn in a 2D View window; its output is true while it is clicked."},
    {"2D Canvas", "Sets the size, colours and axes of a 2D View window."},
    {"Analog Car Icon", "A car driven by analog inputs (speed and steering) on the roads of the workspace."},
    {"Digital Car Icon", "A car that drives along the roads of the workspace under the control of a circuit inside it."},
    {"Analog Car Template", "The circuit that drives an analog car: edit it to change how the car responds to its inputs."},
    {"Digital Car Template", "The circuit that drives a digital car: its sensors see the road, signals and other cars."},
    {"Ceiling", "Rounds its input up to the next whole number."},
    {"Array Chebyshev", "Evaluates a Chebyshev series for the values of an array."},
    {"Array Chebyshev Fit", "Fits a Chebyshev series to the points of an array and outputs its coefficients."},
    {"Coin", "Outputs 0 or 1 at random, like tossing a coin."},
    {"Color Maker", "Makes a colour value from red, green and blue inputs, for the drawing parts."},
    {"Compress Date", "Turns a year, month, day, hour, minute and second into one date value."},
    {"2D Compress", "Joins x and y coordinate values into one 2D point array."},
    {"3D Compress", "Joins x, y and z coordinate values into one 3D point array."},
    {"Bitwise Compress", "Packs logic inputs into the bits of one whole number."},
    {"3D Cone", "Draws a cone in the 3D View window."},
    {"Configure", "Sets the values of a group of constants at once from a named configuration."},
    {"Constant", "Outputs a number you choose. With its dial on you can turn it with the mouse while the circuit runs."},
    {"Constant Factor", "Multiplies its input by a constant you set."},
    {"Constant Offset", "Adds a constant you set to its input."},
    {"Cosine", "Outputs the cosine of its input angle."},
    {"3D Cube", "Draws a cube (a box) in the 3D View window."},
    {"Cursor Control", "Moves the mouse pointer and sends clicks and keys to the computer, driven by its inputs."},
    {"Vector Cross Product", "Outputs the cross product of two 3D vectors."},
    {"3D Cylinder", "Draws a cylinder in the 3D View window."},
    {"Data to Array", "Reads a data text file into an array."},
    {"Data Fetch", "Reads values back from a data file written by the Data Logger."},
    {"Data Logger", "Writes the values on its inputs to a text file each time it is triggered."},
    {"Date Time", "Outputs the current date and time, or the workspace's clock, in the unit you choose."},
    {"Date To Text", "Turns a date value into readable text."},
    {"Delay", "Outputs its input again after a delay you set."},
    {"Derivative", "Outputs the rate of change of its input over time."},
    {"Matrix Determinant", "Outputs the determinant of a square matrix array."},
    {"2D Dial", "A dial drawn in a 2D View window that you turn with the mouse to set a value."},
    {"Dialog Ok", "Shows a message with an OK button when its input becomes true."},
    {"Dialog Value", "Asks the user to type a number when its input becomes true, and outputs it."},
    {"Dialog Yes/No", "Asks the user a yes or no question when its input becomes true, and outputs the answer."},
    {"Die", "Outputs a random whole number from 1 to 6, like rolling a die."},
    {"Directory Array", "Outputs the names of the files in a folder as an array of texts."},
    {"Make Directory", "Creates a folder with the name it is given."},
    {"Display", "Shows the value on its input in a box on the workspace."},
    {"Divide", "Divides its top input by its bottom input."},
    {"Dog", "A watchdog: its output turns true when its input has not changed for a time you set."},
    {"Vector Dot Product", "Outputs the dot product of two vectors."},
    {"IsDriven", "Outputs true when its input is connected to a part that holds a value."},
    {"Ecliptical to Equatorial coordinates", "Converts ecliptic longitude and latitude into right ascension and declination."},
    {"Elevator Template", "A ready-made elevator simulation that a circuit can control."},
    {"Equals", "Outputs true when its two inputs are equal."},
    {"Equals Zero", "Outputs true when its input is zero."},
    {"Equatorial to Ecliptical coordinates", "Converts right ascension and declination into ecliptic longitude and latitude."},
    {"Equatorial to Horizontal coordinates", "Converts right ascension and declination into altitude and azimuth for a place and time."},
    {"Exclusive OR Gate", "Its output is true when an odd number of its inputs are true."},
    {"Bitwise XOR", "Treats its two inputs as whole numbers and outputs the bitwise exclusive OR of their bits."},
    {"Expand Date", "Splits a date value into year, month, day, hour, minute and second."},
    {"2D Expand", "Splits a 2D point array into its x and y values."},
    {"3D Expand", "Splits a 3D point array into its x, y and z values."},
    {"Bitwise Expand", "Splits a whole number into its bits, one logic output per bit."},
    {"Exponential", "Outputs e raised to the power of its input."},
    {"Workspace Exporter", "Saves a picture of the workspace as an image file when triggered."},
    {"2D View Exporter", "Saves a picture of a 2D View window as an image file when triggered."},
    {"Array Extrusion", "Makes a 3D solid by extruding a 2D outline held in an array."},
    {"Extrusion", "Draws a solid made by extruding a 2D outline in the 3D View window."},
    {"Factorial", "Outputs the factorial of its input (1 x 2 x 3 ... x n)."},
    {"Factorial2", "Outputs the double factorial of its input (n x (n-2) x (n-4) ...)."},
    {"False", "Outputs logic false (0)."},
    {"Array File CRC", "Outputs the CRC-32 checksum of a file."},
    {"Array File Info", "Outputs information about a file, such as its size and date."},
    {"File Array Reader", "Reads values from an open file into an array."},
    {"File Reader", "Reads values from a text file, one line each time it is triggered."},
    {"File Array Writer", "Writes an array to an open file."},
    {"File Writer", "Writes the values on its inputs to a text file, one line each time it is triggered."},
    {"Array FFT", "Computes the fast Fourier transform of an array: the frequencies it contains."},
    {"Floor", "Rounds its input down to the next whole number."},
    {"Fraction", "Outputs the fractional part of its input (the part after the decimal point)."},
    {"FTP File Transfer", "Sends or fetches a file to or from an FTP server."},
    {"Function Generator", "Outputs a curve you draw or load, played against time."},
    {"Gate Icon", "A gate (barrier arm) for the car simulations, controlled by a circuit inside it."},
    {"Gate Template", "The circuit that controls a gate icon."},
    {"Geometry", "Computes distances and angles between points."},
    {"File Get Position", "Outputs the current read or write position in an open file."},
    {"Global Position", "Outputs the position of a car in the simulation as map coordinates."},
    {"Greater Than", "Outputs true when its first input is greater than its second."},
    {"Greater or Equal", "Outputs true when its first input is greater than or equal to its second."},
    {"Greater Than Zero", "Outputs true when its input is greater than zero."},
    {"Greater or Equal Zero", "Outputs true when its input is zero or more."},
    {"Array Grid Input", "A grid on the workspace where you type values that become an array."},
    {"Hyperbolic Cosine", "Outputs the hyperbolic cosine of its input."},
    {"Hyperbolic Sine", "Outputs the hyperbolic sine of its input."},
    {"Hyperbolic Tangent", "Outputs the hyperbolic tangent of its input."},
    {"IC Input Terminal", "Marks an input pin of an integrated circuit: in a circuit saved for use as a part, it receives the value from outside."},
    {"IC Output Terminal", "Marks an output pin of an integrated circuit: in a circuit saved for use as a part, it passes its value outside."},
    {"2D Image", "Draws an image in a 2D View window."},
    {"Image Difference", "Outputs the difference between two images, pixel by pixel."},
    {"Image Display", "Shows an image on the workspace."},
    {"Image Invert Levels", "Inverts the brightness of every pixel of an image, like a photographic negative."},
    {"Image Auto Levels", "Stretches the brightness of an image so that it uses the full range from black to white."},
    {"Image Fader", "Fades from one image to another."},
    {"Image Mirror Image", "Mirrors an image from left to right."},
    {"Image Flip Image", "The Image Flip inverts an image from top to bottom."},
    {"Image Rotate 90 Right", "Rotates an image a quarter turn clockwise."},
    {"Image Rotate 180", "Rotates an image a half turn."},
    {"Image Rotate 90 Left", "Rotates an image a quarter turn counterclockwise."},
    {"Image Silhouette", "Turns an image into a black and white silhouette."},
    {"Image Minimum", "Replaces every pixel of an image by the darkest pixel around it."},
    {"Image Maximum", "Replaces every pixel of an image by the brightest pixel around it."},
    {"Image Mixer", "Mixes two images together in a proportion you set."},
    {"Image Gaussian", "Blurs an image with a Gaussian filter."},
    {"Image Brightness", "Makes an image brighter or darker."},
    {"Image Contrast", "Raises or lowers the contrast of an image."},
    {"Image Offset", "Shifts an image sideways and up or down."},
    {"Image 2D Project", "Projects an image onto a shape in a 2D View window."},
    {"Image Reader", "Reads a JPEG or bitmap image file into an image array."},
    {"Image Writer", "Writes an image array to a JPEG file."},
    {"Import", "Imports a DXF drawing and draws it in the 3D View window."},
    {"In Range", "Outputs true when its input lies between a low and a high limit."},
    {"Information", "A button on the workspace that opens a window of information text when clicked."},
    {"Integer", "Outputs the whole-number part of its input."},
    {"Integrated Circuit", "A saved circuit used as one part: its IC Input and IC Output Terminals become its pins."},
    {"Integrator", "Outputs the running integral of its input over time."},
    {"Inverter", "A NOT gate: its output is true when its input is false, and false when it is true."},
    {"Matrix Inverter", "Outputs the inverse of a square matrix array."},
    {"Bitwise NOT", "Treats its input as a whole number and outputs it with every bit flipped."},
    {"Keyboard", "Outputs the code of each key typed while the workspace window is active."},
    {"Keypad", "A keypad on the workspace: click its keys or type to enter a number or text."},
    {"2D Knob", "A knob drawn in a 2D View window that you turn with the mouse to set a value."},
    {"2D Label", "Draws a text label in a 2D View window."},
    {"Array Labeler", "Sets the labels of the parameters and dimensions of an array."},
    {"Array Labels", "Outputs the labels of an array's parameters or dimensions as texts."},
    {"Analog Latch", "Holds the values on its inputs when its latch input is true. Type a digit with it selected to set the number of inputs."},
    {"Less Than", "Outputs true when its first input is less than its second."},
    {"Less or Equal", "Outputs true when its first input is less than or equal to its second."},
    {"Less Than Zero", "Outputs true when its input is less than zero."},
    {"Less or Equal Zero", "Outputs true when its input is zero or less."},
    {"3D Light", "Adds a light to the 3D View window."},
    {"LED", "Lights up when its input is true. Type a digit with it selected to set the number of inputs."},
    {"Limit", "Keeps its input between a lower and an upper limit."},
    {"Linear Filter", "Smooths its input over time with a filter you set up."},
    {"Array Linear Filter", "Filters the values of an array with a linear filter."},
    {"2D Lens", "Magnifies or distorts the drawing in part of a 2D View window."},
    {"Logarithm (Natural)", "Outputs the natural logarithm (base e) of its input."},
    {"Logarithm (Base 10)", "Outputs the base 10 logarithm of its input."},
    {"Logic Analyzer", "Draws the logic levels of its inputs over time, like an oscilloscope for digital signals."},
    {"Maximum", "Outputs the larger of its inputs."},
    {"Memory Stack", "Stores values on a stack and gives them back, last in first out."},
    {"Analog Message Display", "Shows a text message chosen by the value on its input."},
    {"Digital Message Display", "Shows a text message when its input is true."},
    {"Analog Meter", "Shows the value on its input with a needle on a dial."},
    {"Digital Meter", "Shows the value on its input as digits. Type a digit with it selected to set the number of digits (0 for 17)."},
    {"Minimum", "Outputs the smaller of its inputs."},
    {"Modulo", "Outputs the remainder of dividing its first input by its second."},
    {"Moon Position", "Outputs the position of the moon in the sky for a date and place."},
    {"Moonrise Moonset", "Outputs the times of moonrise and moonset for a date and place."},
    {"Moon Phase", "Outputs the phase of the moon for a date."},
    {"2D Mouse", "Outputs the position of the mouse and its button state in a 2D View window."},
    {"Multiplex", "Passes one of its inputs to the output, chosen by its select input."},
    {"Multiply", "Multiplies its two inputs."},
    {"Matrix Multiply", "Multiplies two matrix arrays."},
    {"Negative", "Outputs its input with the sign changed."},
    {"Not Equal", "Outputs true when its two inputs differ."},
    {"Not Equal Zero", "Outputs true when its input is not zero."},
    {"Note", "A note of text on the workspace for comments. It has no terminals."},
    {"One Shot", "Outputs a short true pulse each time its input becomes true."},
    {"File Open", "Opens a file for the file parts and outputs its handle."},
    {"OR Gate", "Its output is true when any of its inputs is true. Add inputs or invert the output in its dialog."},
    {"Bitwise OR", "Treats its two inputs as whole numbers and outputs the bitwise OR of their bits."},
    {"Array Outer Product", "Outputs the outer product of two vectors as a matrix array."},
    {"2D Oval", "Draws an oval in a 2D View window."},
    {"2D Paragraph", "Draws a paragraph of text in a 2D View window."},
    {"2D Parallelogram", "Draws a parallelogram in a 2D View window."},
    {"Pie Chart", "Shows the values on its inputs as slices of a pie."},
    {"Pixel Painter", "Paints pixels into an image at the positions and colours on its inputs."},
    {"Pixel Picker", "Outputs the colour of a pixel of an image at the position on its inputs."},
    {"PID Controller", "A proportional, integral and derivative controller that drives a process toward a set point."},
    {"Planet Position", "Outputs the position of a planet in the sky for a date and place."},
    {"Planet Statistics", "Outputs facts about a planet, such as its distance and size."},
    {"2D Point", "Draws a point in a 2D View window."},
    {"3D Point", "Draws a point in the 3D View window."},
    {"Point in Polygon", "Outputs true when a point lies inside a polygon."},
    {"2D Poly", "Draws a polygon or line through the points of an array in a 2D View window."},
    {"Array Polynomial", "Evaluates a polynomial for the values of an array."},
    {"Array Polynomial Fit", "Fits a polynomial to the points of an array and outputs its coefficients."},
    {"Power", "Outputs its first input raised to the power of its second."},
    {"Is Prime", "Outputs true when its input is a prime number."},
    {"Array Params Dims", "Outputs the number of parameters and the sizes of the dimensions of an array."},
    {"Product", "Outputs the running product of the values on its input."},
    {"Pulse Generator", "Outputs a repeating wave: narrow pulses, square, triangle, sawtooth or sine."},
    {"Random Number", "Outputs a random number between 0 and 1."},
    {"Array Ranges", "Outputs the lowest and highest values of an array."},
    {"Array Ravel", "Flattens a multi-dimensional array into a one-dimensional array."},
    {"File Read Many", "Reads several values from an open file."},
    {"File Read One", "Reads one value from an open file."},
    {"File Read String", "Reads a line of text from an open file."},
    {"Read Only Memory", "Outputs the value stored at the address on its input, from a table you fill in."},
    {"Receiver", "Receives the value sent by the Transmitter on the same channel."},
    {"Reciprocal", "Outputs 1 divided by its input."},
    {"2D Rectangle", "Draws a rectangle in a 2D View window."},
    {"2D Reference", "Draws a reference mark at the origin of a coordinate system in a 2D View window."},
    {"3D Reference", "Draws a reference mark at the origin of a coordinate system in the 3D View window."},
    {"Remote", "Changes a setting of the workspace from a circuit."},
    {"Array Repeat", "Repeats an array a number of times to make a longer array."},
    {"Array Replace", "Replaces elements of an array with new values."},
    {"Array Resample", "Resamples an array to a different number of elements."},
    {"Revolution", "Draws a solid made by revolving a 2D outline around an axis in the 3D View window."},
    {"Array Revolution", "Makes a 3D solid held in an array by revolving a 2D outline around an axis."},
    {"Road", "A road for the car simulations. Drag its points to shape it."},
    {"2D Rotate", "Rotates a 2D coordinate system by an angle."},
    {"3D Rotate", "Rotates a 3D coordinate system around an axis."},
    {"Array Rotate", "Rotates the elements of an array by a number of places."},
    {"Sample Hold", "Samples its input when triggered and holds that value on its output."},
    {"2D Scale", "Scales a 2D coordinate system."},
    {"3D Scale", "Scales a 3D coordinate system."},
    {"Array Segmenter", "Cuts an array into segments."},
    {"Selector", "Routes its input to one of its outputs, chosen by its select input."},
    {"Array Sequencer", "Steps an integrated circuit through the elements of an array."},
    {"IC Sequence Index", "Inside an integrated circuit, outputs the index of the current step of its Array Sequencer."},
    {"IC Sequence Position", "Inside an integrated circuit, outputs the position of the current step of its Array Sequencer."},
    {"Scatter Chart", "Plots points from its x and y inputs as symbols on a chart."},
    {"Segment Display", "Shows a digit on a seven-segment display."},
    {"Array Set Difference", "Outputs the elements of the first array that are not in the second."},
    {"Array Set Intersection", "Outputs the elements found in both arrays."},
    {"File Set Position", "Moves the read or write position of an open file."},
    {"Array Set Union", "Outputs the elements found in either array, each once."},
    {"2D Shape", "Draws a shape from a shape file in a 2D View window."},
    {"3D Shape", "Draws a solid shape from a 3D shape file in the 3D View window."},
    {"Bitwise Shift Left", "Shifts the bits of its first input left by the number of places on its second."},
    {"Bitwise Rotate Right", "Rotates the bits of its first input right by the number of places on its second."},
    {"Array Shuffle", "Puts the elements of an array in random order."},
    {"Signal Light Icon", "A traffic signal for the car simulations, controlled by a circuit inside it."},
    {"Signal Light Template", "The circuit that controls a signal light icon."},
    {"Sine", "Outputs the sine of its input angle."},
    {"Sign", "Outputs -1, 0 or 1 by the sign of its input."},
    {"Simplex Solver", "Finds the inputs that make a circuit's output smallest, with the simplex method."},
    {"Array Simplex", "Solves a linear programming problem held in an array with the simplex method."},
    {"Array Singular Value Decomposition", "Computes the singular value decomposition of a matrix array."},
    {"File Skip", "Skips over data in an open file."},
    {"Slider", "A slider on the workspace that you drag to set a value."},
    {"Socket Connect", "Opens a network connection to a host and port."},
    {"Socket Client", "Sends text to a network host and outputs the reply."},
    {"Sonograph Recorder", "Draws the frequencies of a sound over time."},
    {"Play Sound", "Plays a sound file when its input becomes true."},
    {"Array Sound", "Plays a sound held in an array."},
    {"Sound Reader", "Reads a WAVE sound file into an array."},
    {"Sound Synthesizer", "Makes sounds from the tones and settings on its inputs."},
    {"MIDI Send", "Sends notes and program changes to a MIDI output."},
    {"3D Sphere", "Draws a sphere in the 3D View window."},
    {"Square", "Outputs its input multiplied by itself."},
    {"Square Root", "Outputs the square root of its input."},
    {"Status", "Outputs the running state of the workspace, such as whether it is running."},
    {"State Machine", "A state machine: each state holds while its conditions keep it, and moves on when they change."},
    {"State Name", "Outputs the name of the current state of a state machine."},
    {"Stepper Motor", "A stepper motor that turns a step each time its inputs change in order."},
    {"String Builder", "Builds a text from its inputs."},
    {"String CRC", "Outputs the CRC-32 checksum of a text."},
    {"String Find", "Finds a text inside another text and outputs where it is."},
    {"String Length", "Outputs the number of characters of a text."},
    {"String Subset", "Outputs part of each text of an array of texts."},
    {"String Trimmer", "Removes spaces from the start and end of a text."},
    {"Strip chart Recorder", "Draws the values on its inputs over time, like a paper chart recorder."},
    {"Substring", "Outputs a part of a text, given its start and length."},
    {"Subtract", "Subtracts its bottom input from its top input."},
    {"Sudoku Hint", "Gives a hint for a Sudoku puzzle held in an array."},
    {"Sum", "Outputs the running sum of the values on its input."},
    {"Sun Position", "Outputs the position of the sun in the sky for a date and place."},
    {"Sunrise Sunset", "Outputs the times of sunrise and sunset for a date and place."},
    {"3D Surface", "Draws a surface from an array of heights in the 3D View window."},
    {"Switch", "A switch on the workspace: click it to turn its output true or false. Bind a key to it in its dialog."},
    {"Tangent", "Outputs the tangent of its input angle."},
    {"2D Text", "Draws text in a 2D View window."},
    {"Text Display", "Shows the text on its input on the workspace."},
    {"Image Threshold", "Turns an image into black and white at a brightness threshold."},
    {"Image Transition", "Changes from one image to another with a transition effect."},
    {"Tide Height", "Outputs the height of the tide at a station for a date and time."},
    {"Timer", "Outputs the time since it was started, and can stop after a set time."},
    {"3D Torus", "Draws a torus (a ring) in the 3D View window."},
    {"2D Transform", "Combines 2D coordinate transforms into one."},
    {"3D Transform", "Combines 3D coordinate transforms into one."},
    {"2D Translate", "Moves a 2D coordinate system by an x and y offset."},
    {"3D Translate", "Moves a 3D coordinate system by an x, y and z offset."},
    {"Transmitter", "Sends the value on its input to every Receiver on the same channel."},
    {"Array Transpose", "Swaps the rows and columns of a matrix array."},
    {"2D Trapezoid", "Draws a trapezoid in a 2D View window."},
    {"2D Triangle", "Draws a triangle in a 2D View window."},
    {"True", "Outputs logic true (5)."},
    {"2D Vector", "Draws an arrow from one point to another in a 2D View window."},
    {"3D Vector", "Draws an arrow from one point to another in the 3D View window."},
    {"Water Beaker Template", "A ready-made simulation of a beaker that fills and drains under circuit control."},
    {"File Write Many", "Writes several values to an open file."},
    {"File Write One", "Writes one value to an open file."},
    {"File Write String", "Writes a line of text to an open file."},
    {"X Y Plotter", "Plots its y input against its x input as a line on the workspace."},
    {"Array Zero Crossing", "Finds where the values of an array cross zero."},
};

// Catalog row -> description, made once.
const char* const* RowDescriptions() {
  static const char* rows[CATALOG_ROWS] = {};
  static const bool built = [] {
    for (int r = 0; r < CATALOG_ROWS; ++r) {
      rows[r] = "";
      for (const PartDescription& d : kDescriptions)
        if (std::strcmp(d.name, ComponentCatalog[r].name) == 0) {
          rows[r] = d.text;
          break;
        }
    }
    return true;
  }();
  (void)built;
  return rows;
}

void CloseInformation(WINDOW win, PartInformationState& st, int32_t result) {
  st.result = result;
  xvt_vobj_destroy(win);
}

void ServiceShowPartInformation(WINDOW win, int part) {
  Workspace* ws = WorkspaceOfWindow(win);
  if (ws && part >= 0 && part < ws->partCount) ShowPartInformation(win, &ws->parts[part]);
}

void ServiceAbout(WINDOW) { ShowAboutBox(); }

}  // namespace

int PartDescriptionCount() { return static_cast<int>(std::size(kDescriptions)); }

const PartDescription& PartDescriptionAt(int k) { return kDescriptions[k]; }

const char* ComponentDescription(int row) {
  if (row < 0 || row >= CATALOG_ROWS) return "";
  return RowDescriptions()[row];
}

void ShowPartInformation(WINDOW win, const Part* part) {
  if (!part) return;
  const int row = CatalogRowOf(part->type, part->choice);
  if (row < 0) return;
  PartInformationState st{ComponentCatalog[row].name, ComponentDescription(row), PART_INFORMATION_CLOSED};
  xvt_win_create_res(PART_INFORMATION_RESOURCE, xvt_app_task_window(), EM_ALL, PartInformationHandler, &st);
  if (st.result == PART_INFORMATION_FIND_IT) FindComponent(win);
}

int32_t PartInformationHandler(WINDOW win, EVENT* ev) {
  auto* st = static_cast<PartInformationState*>(xvt_vobj_get_data(win));
  if (!st || !ev) return 0;
  switch (ev->type) {
    case E_CREATE:
      xvt_vobj_set_title(win, st->name);
      if (TXEDIT tx = xvt_win_get_tx(win, kText)) xvt_tx_set_text(tx, st->description);
      break;
    case E_UPDATE: xvt_dwin_clear(win, COLOR_LTGRAY); break;
    case E_CLOSE: CloseInformation(win, *st, PART_INFORMATION_CLOSED); break;
    case E_CHAR:
      if (ev->v.chr.ch == 13 || ev->v.chr.ch == 27) CloseInformation(win, *st, PART_INFORMATION_CLOSED);
      break;
    case E_CONTROL:
      if (ev->v.ctl.id == kOk) CloseInformation(win, *st, PART_INFORMATION_CLOSED);
      if (ev->v.ctl.id == kFindIt) CloseInformation(win, *st, PART_INFORMATION_FIND_IT);
      break;
    default: break;
  }
  return 0;
}

void ShowAboutBox() {
  // The handler needs no record; any non-null data marks the window as ours.
  static int marker = 0;
  xvt_win_create_res(ABOUT_RESOURCE, xvt_app_task_window(), EM_ALL, AboutBoxHandler, &marker);
}

int32_t AboutBoxHandler(WINDOW win, EVENT* ev) {
  if (!ev) return 0;
  switch (ev->type) {
    case E_UPDATE: xvt_dwin_clear(win, COLOR_LTGRAY); break;
    case E_CLOSE: xvt_vobj_destroy(win); break;
    case E_CHAR:
      if (ev->v.chr.ch == 13 || ev->v.chr.ch == 27) xvt_vobj_destroy(win);
      break;
    case E_CONTROL:
      if (ev->v.ctl.id == kAboutOk) {
        // Events still queued for the window must not reach it while it goes.
        xvt_win_set_event_mask(win, EM_NONE);
        xvt_app_process_pending_events();
        xvt_vobj_destroy(win);
      }
      break;
    default: break;
  }
  return 0;
}

void InstallPartInfoServices() {
  WorkspaceServices& s = WorkspaceServicesGet();
  if (!s.ShowPartInformation) s.ShowPartInformation = ServiceShowPartInformation;
  if (!s.ShowAboutBox) s.ShowAboutBox = ServiceAbout;
}
