// Where the Moon is and when its phases fall (the truncated ELP-2000/82
// theory and the phase corrections). T is Julian centuries from J2000.0.
#pragma once

struct MoonEcliptic {
  double lambda;    // ecliptic longitude, radians (may reach just over 2 pi)
  double beta;      // ecliptic latitude, radians
  double distance;  // from the Earth's centre, km
};

struct MoonArguments {
  double omega, d, m, mPrime, f;  // radians, reduced
  double e;                       // eccentricity factor of the Earth's orbit
};

MoonArguments MoonFundamentalArguments(double t);
MoonEcliptic MoonPosition(double t);
// Julian Day (dynamical time) of the phase selected by the fraction of the
// lunation number k (0 New Moon, .25 First Quarter, .5 Full, .75 Last);
// the lunation is the floor of k.
double MoonPhaseJulianDay(double k);
