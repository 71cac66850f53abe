#pragma once

#include "model/Registration.h"

namespace model {

// The raster path of the analysis, for any request (round dots below 78.5 %
// included, which analyseRegistration computes in closed form): both plates'
// dots rasterised on the map's grid, their overlap at every offset by FFT.
// The request must have passed analyseRegistration's checks; gridSize is
// rounded as there.
RegistrationAnalysis analyseRegistrationByRaster(const RegistrationRequest& request);

// Readies the calling thread for raster analyses of the map of `gridSize`
// (rounded as analyseRegistration rounds it) with one analysis of that size:
// FFTW loaded and planned, the thread's working arrays taken.  FFTW's own
// allocations, and the C library's for a thread's first use of its working
// memory, end the program when they fail; done before other threads take
// memory, after a check that there is room, they cannot.  Throws
// platform::AppError when FFTW cannot be loaded or planned, std::bad_alloc
// when memory is short.
void prepareRasterRegistration(int gridSize);

} // namespace model
