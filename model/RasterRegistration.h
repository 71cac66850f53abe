#pragma once

#include "model/Registration.h"

namespace model {

// The raster path of the analysis, for any request (round dots below 78.5 %
// included, which analyseRegistration computes in closed form): both plates'
// dots rasterised on the map's grid, their overlap at every offset by FFT.
// The request must have passed analyseRegistration's checks; gridSize is
// rounded as there.
RegistrationAnalysis analyseRegistrationByRaster(const RegistrationRequest& request);

// Loads FFTW and plans its transforms for the map of `gridSize` (rounded as
// analyseRegistration rounds it), as the first raster analysis of that size
// would.  FFTW allocates its plans itself and ends the program when it gets
// no memory; planned on one thread before others start, they cannot lose the
// memory checked for them to another thread.  Throws platform::AppError when
// FFTW cannot be loaded or planned, std::bad_alloc when memory is short.
void prepareRasterRegistration(int gridSize);

} // namespace model
