// What the astronomy parts share about the Earth's orientation: the angle
// units parts exchange with the circuit, nutation, the mean obliquity of
// the ecliptic and the ecliptic-to-equatorial conversion. Radians inside.
#pragma once

#include <cstdint>

// Factor from radians to the unit: 0 radians, 1 degrees, 2 grads (63.66198,
// as the files and circuits have always used); other modes read as radians.
double AngleUnitFactor(int32_t mode);
// The marks "(R)", "(D)", "(G)" of the three units; empty for others.
const char* AngleUnitMark(int32_t mode);

void Nutation(double t, double* longitude, double* obliquity);
double MeanObliquity(double t);
void EclipticToEquatorial(double lambda, double beta, double epsilon, double* alpha, double* delta);
