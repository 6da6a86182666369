// Moments of the solar terms from the apparent geocentric longitude of the sun
// (truncated VSOP87 series, IAU 1980 nutation, aberration, Delta T).
#pragma once

#include "platform/dates.h"

namespace nexalia::lunar {

// Apparent geocentric ecliptic longitude of the sun in degrees [0, 360) at the
// Julian Ephemeris Day jde (dynamical time).
double apparent_solar_longitude(double jde);

// Delta T = TT - UT in seconds for a (fractional) Gregorian year.
double delta_t_seconds(double year);

// The Julian Day (UT) at which the sun's apparent longitude reaches
// longitude_deg, searched near the Julian Day guess_jd (within about a month).
double solar_longitude_moment(double longitude_deg, double guess_jd);

// The moment of 立春 (apparent solar longitude 315 degrees) of a Gregorian
// year, as a date-time in Beijing time (UTC+8), rounded to the second.
dates::DateTime start_of_spring(int year);

} // namespace nexalia::lunar
